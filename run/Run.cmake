# roduzuz-batch: a whole simulation without any window, on the core (and the
# chart library for --plot).
add_executable(roduzuz-batch ${CMAKE_CURRENT_LIST_DIR}/BatchMain.cpp)
target_link_libraries(roduzuz-batch PRIVATE roduzuz_core roduzuz_chart)
roduzuz_install_program(roduzuz-batch "run an evolution simulation without a window"
  DEBIAN_DEPENDS plplot-driver-cairo)
