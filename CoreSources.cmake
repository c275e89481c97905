# The sources of the simulation core (model, settings table, output, platform,
# run schedule), in one list for every build that compiles the core: the
# desktop library roduzuz_core and the browser edition (web/CMakeLists.txt).
file(GLOB RODUZUZ_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/model/*.cpp ${CMAKE_CURRENT_LIST_DIR}/settings/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output/*.cpp ${CMAKE_CURRENT_LIST_DIR}/platform/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run/Schedule.cpp ${CMAKE_CURRENT_LIST_DIR}/run/StartUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run/SeededRun.cpp ${CMAKE_CURRENT_LIST_DIR}/run/RunLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run/StateFile.cpp ${CMAKE_CURRENT_LIST_DIR}/run/RunState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run/StateOptions.cpp)
