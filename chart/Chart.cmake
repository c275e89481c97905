# Charts of the population data files (PLplot through cairo, no GUI toolkit),
# and roduzuz-plot, which draws them from files. The live chart and the Results
# window sit in chart/gui/, part of the toolkit library.
pkg_check_modules(PLPLOT REQUIRED IMPORTED_TARGET plplot)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
roduzuz_folder_sources(CHART_SOURCES chart)
add_library(roduzuz_chart STATIC ${CHART_SOURCES})
target_link_libraries(roduzuz_chart PUBLIC roduzuz_core PkgConfig::PLPLOT PkgConfig::CAIRO)

add_executable(roduzuz-plot ${CMAKE_CURRENT_LIST_DIR}/PlotMain.cpp)
target_link_libraries(roduzuz-plot PRIVATE roduzuz_chart)
# The charts go through PLplot's cairo driver, a plug-in loaded at run time.
roduzuz_install_program(roduzuz-plot "draw the charts of population data files"
  DEBIAN_DEPENDS plplot-driver-cairo)
