# SPDX-License-Identifier: MIT
# `cmake --install` (with --strip for a small binary), `uninstall` and the
# Debian package (`cpack` in the build folder), all from the install rules.
# The documentation folder by the package's name, as Debian has it.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/joyvault)
install(FILES LICENSE DESTINATION ${doc_folder} RENAME copyright)
install(FILES README.md CHANGELOG.md DESTINATION ${doc_folder})

# Who answers for the package: a name and an address, as Debian's Maintainer
# field takes them.
set(JV_PACKAGE_MAINTAINER "The Joyvault developers <joyvault@example.org>"
    CACHE STRING "The Debian package's maintainer, \"Name <address>\"")

# The manual page and the package's changelog, compressed as Debian keeps
# them; -n leaves the name and time out, so the same sources give the same bytes.
find_program(JV_GZIP gzip REQUIRED)
configure_file(cmake/changelog.Debian.in packaging/changelog @ONLY)
foreach(source man/joyvault.6 ${CMAKE_BINARY_DIR}/packaging/changelog)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND ${JV_GZIP} -9 -n -c ${source}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/man/joyvault.6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/joyvault.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_folder})

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DJV_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what cmake --install put in place"
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME joyvault)
set(CPACK_PACKAGE_VENDOR "The Joyvault developers")
set(CPACK_PACKAGE_CONTACT "${JV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop launcher for the MAME arcade emulator")
# Debian's description lines stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Joyvault asks MAME which games it supports, lists them in one window with\ntheir details and screenshots, and starts the chosen game with the display\nand sound options ticked there.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Among the emulators, as Debian files them: "games" is for packages with a
# game in /usr/games, and the launcher is not one.
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws the window's SVG icon through a plugin, which no library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# SDL is opened at run time, for gamepads, so the package only recommends it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mame, libsdl2-2.0-0")
include(CPack)
