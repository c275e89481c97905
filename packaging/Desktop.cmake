# The menu entry, the icon and the AppStream metainfo of the window program.
# The icon is drawn by tools/make_icon at build time, the scalable SVG and the
# PNG sizes from the same code.
if(NOT TARGET PkgConfig::CAIRO)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
endif()
add_executable(make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PkgConfig::CAIRO)

set(ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ICON_FILES ${ICON_DIR}/scalable/apps/${RODUZUZ_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND ICON_FILES ${ICON_DIR}/${size}x${size}/apps/${RODUZUZ_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND make_icon ${ICON_DIR} ${RODUZUZ_APP_ID}
  DEPENDS make_icon
  COMMENT "Drawing the icon")
add_custom_target(icon ALL DEPENDS ${ICON_FILES})

install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${RODUZUZ_PACKAGING_DIR}/${RODUZUZ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${RODUZUZ_PACKAGING_DIR}/${RODUZUZ_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${RODUZUZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${RODUZUZ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
