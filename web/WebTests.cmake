# The browser edition's tests: web/build.sh builds the site once (a fixture),
# then each web/tests/*.test.js drives it in headless Chromium through
# puppeteer-core, with the build folder as argument (for roduzuz-batch). They
# are left out of the sanitizer build, whose programs they do not exercise.
if(RODUZUZ_SANITIZE)
  return()
endif()

add_test(NAME web_build COMMAND ${CMAKE_COMMAND} -E env RODUZUZ_TEXTURES=${CMAKE_BINARY_DIR}/Textures
  bash ${CMAKE_CURRENT_LIST_DIR}/build.sh)
set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web_site LABELS web TIMEOUT 900)

file(GLOB WEB_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.test.js)
foreach(script ${WEB_TESTS})
  get_filename_component(name ${script} NAME)
  string(REGEX REPLACE "\\.test\\.js$" "" name ${name})
  add_test(NAME web_${name} COMMAND node ${script} ${CMAKE_BINARY_DIR})
  set_tests_properties(web_${name} PROPERTIES FIXTURES_REQUIRED web_site LABELS web TIMEOUT 600)
endforeach()
