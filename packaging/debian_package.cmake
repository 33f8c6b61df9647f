# SPDX-License-Identifier: MIT
# The Debian package of an installation (cpack -G DEB in a build configured by
# scripts/package, which gives the distribution's hardening flags). Its run-time libraries
# are found by dpkg-shlibdeps; the fonts the page maps its fonts onto are named here, since
# no library pulls them in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_PACKAGE_CONTACT "Velkaro developers <dev@velkaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "presets page of an industrial operator panel")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velkaro is the presets page of a machine's operator panel: the operator sets
the display and header language by touching a waving flag, the date format,
the system date and time and the line-display options, and an engineer edits
the limits and the access level of each setting.
.
The package holds velkaro-panel, which shows the page in a window, alone on
the screen of a panel (a systemd unit runs it on the kiosk compositor cage)
or from automation scripts without a screen; jet2sqlite, which converts the
Jet databases of a Windows installation; make-demo-project and the demo
project.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-qpa-plugins, polkitd, cage")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

# The changelog and the copyright file as Debian keeps them.
set(package_docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
add_custom_command(OUTPUT changelog.Debian.gz
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > changelog.Debian.gz
  DEPENDS debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz debian/copyright
  DESTINATION ${package_docdir})

include(CPack)
