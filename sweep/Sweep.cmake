# roduzuz-sweep: parameter sweeps over many batch runs. The plan, runner and
# tables build as a library for the tests; the charts are drawn by the chart
# module.
roduzuz_folder_sources(SWEEP_SOURCES sweep)
add_library(roduzuz_sweep STATIC ${SWEEP_SOURCES})
target_link_libraries(roduzuz_sweep PUBLIC roduzuz_core roduzuz_chart)

add_executable(roduzuz-sweep ${CMAKE_CURRENT_LIST_DIR}/SweepMain.cpp)
target_link_libraries(roduzuz-sweep PRIVATE roduzuz_sweep)
# Its charts go through PLplot's cairo driver, a plug-in loaded at run time.
roduzuz_install_program(roduzuz-sweep "run parameter sweeps of roduzuz-batch and tabulate them"
  DEBIAN_DEPENDS plplot-driver-cairo)
