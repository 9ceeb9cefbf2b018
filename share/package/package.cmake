# What travels with the programs, and the Debian package made with CPack (cpack -G DEB).

# Documentation: the glyph licences (NOTICE, LICENSE) go wherever the binary goes.
set(DREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/drel)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${DREL_DOC_DIR})
# Debian keeps the change logs, Drel's and the package's, compressed beside the copyright.
add_custom_command(OUTPUT changelog.gz changelog.Debian.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > changelog.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog.Debian > changelog.Debian.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/changelog.Debian)
add_custom_target(drel_changelog ALL DEPENDS changelog.gz changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${DREL_DOC_DIR})

set(DREL_MAINTAINER "The Drel developers <drel@example.org>"
    CACHE STRING "The maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME drel)
set(CPACK_PACKAGE_VENDOR "The Drel developers")
set(CPACK_PACKAGE_CONTACT "${DREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "examination drill for the PC-9801, on an emulated PC-9801")
set(CPACK_PACKAGE_DESCRIPTION
    "Drel is a full-screen drill for a two-subject multiple-choice examination\n\
(regulations and engineering), written for MS-DOS on NEC PC-9801 computers.\n\
It runs over an emulated PC-9801 with MS-DOS of its own, in a terminal, in a\n\
window, or headless for scripts. drel-bank checks, builds and shows its\n\
question banks.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Revision 1 of the package of this version (changelog.Debian).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link with, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
