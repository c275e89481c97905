# `cpack -G DEB` in the build folder: a Debian package of everything the
# install rules put in place, under /usr. Its dependencies are found from the
# programs' shared libraries by dpkg-shlibdeps (dpkg-dev), which needs `file`.
set(CPACK_PACKAGE_NAME roduzuz)
set(CPACK_PACKAGE_VENDOR "The Roduzuz developers")
set(CPACK_PACKAGE_CONTACT "The Roduzuz developers <roduzuz@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "evolution simulator with a 3-D view and a batch tool")
set(CPACK_PACKAGE_DESCRIPTION "\
A population of small diploid organisms lives on a field with food and
obstacle blocks; they search for food, walk, grow, mate, lay eggs and die,
and their allele frequencies change under the conditions chosen in the
settings window. A run is watched in a full-screen 3-D view or run headless;
roduzuz-batch runs whole simulations without a window. The output is
tab-separated text for a spreadsheet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs asked for besides their libraries (roduzuz_install_program).
get_property(extra_depends GLOBAL PROPERTY RODUZUZ_DEBIAN_DEPENDS)
if(extra_depends)
  list(REMOVE_DUPLICATES extra_depends)
  list(JOIN extra_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()

include(CPack)
