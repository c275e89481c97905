# Installing like a Linux program: the programs into bin/ with a manual page
# each, the textures, the desktop entry, the icon and the AppStream metainfo
# into share/, and the Debian package made from the same rules by cpack.
#
# A program joins with one call after its add_executable:
#   roduzuz_install_program(roduzuz-plot "one-line summary for its manual page"
#                           [DEBIAN_DEPENDS package...])
# It must answer --help and --version (platform/Version.h) without a display.
# DEBIAN_DEPENDS names what the package needs beyond the libraries the program
# links (those are found by themselves), such as plug-ins loaded at run time.
include(GNUInstallDirs)

set(RODUZUZ_APP_ID org.roduzuz.Roduzuz)
set(RODUZUZ_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The version and the data folder as the programs see them.
file(RELATIVE_PATH RODUZUZ_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR}
     /${CMAKE_INSTALL_DATADIR}/roduzuz)
configure_file(${RODUZUZ_PACKAGING_DIR}/BuildInfo.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)

find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(WARNING "help2man not found: no manual pages (tools/setup.sh installs it)")
endif()

# Installs a program and makes its manual page from its --help and --version
# at build time. packaging/man/<program>.h2m, when there, adds sections.
function(roduzuz_install_program program summary)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "DEBIAN_DEPENDS")
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY RODUZUZ_DEBIAN_DEPENDS ${ARG_DEBIAN_DEPENDS})
  if(NOT HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  set(extra ${RODUZUZ_PACKAGING_DIR}/man/${program}.h2m)
  set(include_args)
  set(include_deps)
  if(EXISTS ${extra})
    set(include_args --include=${extra})
    set(include_deps ${extra})
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --section=1 --name=${summary} ${include_args}
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${include_deps}
    COMMENT "Manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# ---- data shared by the programs ----
install(DIRECTORY ${CMAKE_BINARY_DIR}/Textures/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/roduzuz/Textures)
