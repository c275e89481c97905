# Libraries follow from folders: a library is the .cpp files of its folders,
# less the programs' entries (the files named *Main.cpp), which the folder's
# build rules make into programs. The simulation core is the folders below, in
# one list for every build that compiles it: the desktop library roduzuz_core
# and the browser edition (web/CMakeLists.txt).
function(roduzuz_folder_sources out)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder}/*.cpp)
    list(FILTER found EXCLUDE REGEX "Main\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# model, platform, the settings and measures tables, output, the run schedule.
roduzuz_folder_sources(RODUZUZ_CORE_SOURCES model platform settings output run)
