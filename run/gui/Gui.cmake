# The toolkit library, the gui/ folder of every concern (GTK, GLUT, X): the
# settings window, the headless run window, the 3-D view's window and keys, the
# live chart and the Results window, the key events and window borders; and the
# program roduzuz, whose entry is here.
find_package(GLUT REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(GTK2 REQUIRED IMPORTED_TARGET gtk+-2.0)
roduzuz_folder_sources(GUI_SOURCES settings/gui view/gui platform/gui chart/gui run/gui)
add_library(roduzuz_gui STATIC ${GUI_SOURCES})
target_link_libraries(roduzuz_gui PUBLIC roduzuz_view roduzuz_chart roduzuz_core PkgConfig::GTK2
  GLUT::GLUT OpenGL::GLU OpenGL::GL X11::X11)

add_executable(roduzuz ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
target_link_libraries(roduzuz PRIVATE roduzuz_gui)
roduzuz_install_program(roduzuz "evolution simulator with a settings window and a 3-D view"
  DEBIAN_DEPENDS plplot-driver-cairo)
