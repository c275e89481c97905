# The texture generator and the thirteen TGA images it draws into Textures/
# beside the program, where the view looks for them.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

add_executable(make_textures ${CMAKE_CURRENT_LIST_DIR}/make_textures.cpp)
target_link_libraries(make_textures PRIVATE roduzuz_core PkgConfig::PANGOCAIRO)

set(TEXTURE_DIR ${CMAKE_BINARY_DIR}/Textures)
set(TEXTURE_FILES)
foreach(name texture1 texture4 texture5 texture6 texture7 texture8 texture9
             texture11 texture12 texture23 texture24 texture25 texture301)
  list(APPEND TEXTURE_FILES ${TEXTURE_DIR}/${name}.tga)
endforeach()

add_custom_command(OUTPUT ${TEXTURE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEXTURE_DIR}
  # In a sanitizer build the leak checker would stop at the font library's
  # cache, which it keeps to the end of the process; our own leaks still count.
  COMMAND ${CMAKE_COMMAND} -E env
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
    $<TARGET_FILE:make_textures> ${TEXTURE_DIR}
  DEPENDS make_textures
  COMMENT "Drawing the view's textures")
add_custom_target(textures ALL DEPENDS ${TEXTURE_FILES})
add_dependencies(roduzuz textures)
