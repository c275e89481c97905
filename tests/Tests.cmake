# Test registration, a folder per kind:
#   tests/unit/test_*.cpp  GoogleTest cases on the libraries (no display)
#   tests/gui/gui_*.cpp    GoogleTest cases that need a display, each under its own Xvfb
#   tests/e2e/e2e_*.sh     scripts that drive the programs, with the build folder as argument
#   tests/e2e/cli_*.sh     the same for the command-line tools alone
find_package(GTest REQUIRED)
include(GoogleTest)
find_program(XVFB_RUN xvfb-run REQUIRED)
set(XVFB_ARGS -a -s "-screen 0 1280x1024x24")

# Programs that draw text (the charts, the texture tool) keep fontconfig's
# caches to the end; in the sanitizer build those are not reported as leaks.
set(FONT_LEAKS_KNOWN "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

file(GLOB CORE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/unit/test_*.cpp)
foreach(src ${CORE_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE roduzuz_core GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RODUZUZ_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set(environment "")
  if(name MATCHES "^test_(chart|measures)")
    target_link_libraries(${name} PRIVATE roduzuz_chart)
    set(environment ENVIRONMENT "${FONT_LEAKS_KNOWN}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 600 ${environment})
endforeach()

file(GLOB GUI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/gui_*.cpp)
foreach(src ${GUI_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  # Display tests bring their own main: it opens the display and fails when there is none.
  target_link_libraries(${name} PRIVATE roduzuz_gui GTest::gtest)
  add_test(NAME ${name} COMMAND ${XVFB_RUN} ${XVFB_ARGS} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "gui;display"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()

# A script whose head says "Needs no display." runs without Xvfb and without the
# label "display", so the sanitizer run (ctest -LE display) takes it too.
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/e2e_*.sh)
foreach(script ${E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  file(STRINGS ${script} no_display LIMIT_COUNT 1 REGEX "^# Needs no display\\.")
  if(no_display)
    add_test(NAME ${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${FONT_LEAKS_KNOWN}")
    set(labels e2e)
  else()
    add_test(NAME ${name} COMMAND ${XVFB_RUN} ${XVFB_ARGS} bash ${script}
      ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(labels "e2e;display")
    # The toolkit and GL keep allocations to the end of the process.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # Display scripts drive real windows with timed key presses and the others
  # time their signals: run them alone, so a loaded machine does not slow them.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${labels}" RUN_SERIAL TRUE)
endforeach()

# The schedule's order of calls is checked against recording stand-ins of the
# routines it calls, linked in place of the model and output units.
add_executable(seam_schedule tests/unit/seam_schedule.cpp run/Schedule.cpp
  model/Globals.cpp model/Field.cpp output/ReadData.cpp settings/SettingsTable.cpp settings/SettingRows.cpp settings/MeasureRows.cpp
  settings/SettingsFile.cpp settings/GivenSettings.cpp platform/Random.cpp platform/TextFile.cpp)
target_include_directories(seam_schedule PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(seam_schedule PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(seam_schedule DISCOVERY_MODE PRE_TEST)

# Scripts that drive the command-line tools; they need no display.
file(GLOB CLI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/cli_*.sh)
foreach(script ${CLI_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME ${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS cli ENVIRONMENT "${FONT_LEAKS_KNOWN}")
endforeach()

# The sweep's plan and tables, on its library.
add_executable(sweep_units tests/unit/sweep_units.cpp)
target_link_libraries(sweep_units PRIVATE roduzuz_sweep GTest::gtest GTest::gtest_main)
gtest_discover_tests(sweep_units DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The texture files' test also checks where the view looks for them.
target_sources(test_textures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/view/TextureFolder.cpp)
