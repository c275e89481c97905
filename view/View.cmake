# The 3-D view's drawing with OpenGL and GLU but no toolkit: scene, camera,
# overlay, textures and display lists, for any GL context (the window of
# view/gui/ or an off-screen one).
find_package(OpenGL REQUIRED)
roduzuz_folder_sources(VIEW_SOURCES view)
add_library(roduzuz_view STATIC ${VIEW_SOURCES})
target_link_libraries(roduzuz_view PUBLIC roduzuz_core OpenGL::GLU OpenGL::GL)
