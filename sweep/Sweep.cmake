# roduzuz-sweep: parameter sweeps over many batch runs. The plan, runner and
# tables build as a library for the tests; the charts need PLplot.
pkg_check_modules(PLPLOT REQUIRED IMPORTED_TARGET plplot)
add_library(roduzuz_sweep STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SweepPlan.cpp ${CMAKE_CURRENT_LIST_DIR}/SweepRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SweepTables.cpp ${CMAKE_CURRENT_LIST_DIR}/SweepJobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SweepPlot.cpp)
target_link_libraries(roduzuz_sweep PUBLIC roduzuz_core PkgConfig::PLPLOT)

add_executable(roduzuz-sweep ${CMAKE_CURRENT_LIST_DIR}/SweepMain.cpp)
target_link_libraries(roduzuz-sweep PRIVATE roduzuz_sweep)
