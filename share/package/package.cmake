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
if(DREL_WINDOW)
  # The window's package has its own copyright and change log, as every Debian package does.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drel-window COMPONENT window)
  # Its menu entry starts drel, which is in the package drel that it depends on.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/drel-window.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME drel-window
          COMPONENT window)
endif()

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
# Two packages: drel (the terminal and headless front ends, drel-bank, the sample) needs no
# window system, and drel-window (the window front end's module, which links SDL2, with the
# desktop's files). drel recommends drel-window, so that a desktop's usual install has the
# window while a server's (apt-get --no-install-recommends, or removing drel-window) keeps
# drel without SDL2 and the libraries of X11, Wayland and sound.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_DREL_PACKAGE_NAME drel)
# CPack puts the summary above each package's own description.
set(CPACK_DEBIAN_DREL_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
if(DREL_WINDOW)
  set(CPACK_COMPONENTS_ALL drel window)
  set(CPACK_DEBIAN_DREL_PACKAGE_RECOMMENDS drel-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME drel-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
      "drel (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION
      "This package holds the window front end of Drel (drel --frontend=window):\n\
the PC-9801's 640 x 400 screen in a desktop window through SDL2, with the key\n\
click as sound, and the desktop's menu entry and icons. drel loads it only\n\
when the window is asked for.")
else()
  set(CPACK_COMPONENTS_ALL drel)
endif()
include(CPack)
