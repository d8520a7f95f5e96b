# Desktop integration and the Debian package.
#
#   cmake --build build --target package-deb
#
# builds the program, its key guard, the starter dictionaries and the manual
# page (nothing of the tests or benchmarks) and writes
# build/klavo_<version>_<arch>.deb, the name the update download expects.

# The date of the release named by project(); the software centre and the
# manual page show it.  Change it with the version.
set(KLAVO_RELEASE_DATE "2026-12-17")

set(KLAVO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(KLAVO_METAINFO ${KLAVO_PACKAGE_DIR}/invalid.klavo.Klavo.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/klavo.metainfo.xml.in ${KLAVO_METAINFO} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/man/klavo.1.in ${KLAVO_PACKAGE_DIR}/klavo.1 @ONLY)

# Manual pages are installed compressed; -n keeps the build's time out of
# the file, so that the same page gives the same bytes.
set(KLAVO_MANPAGE_GZ ${KLAVO_PACKAGE_DIR}/man1/klavo.1.gz)
add_custom_command(
  OUTPUT ${KLAVO_MANPAGE_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KLAVO_PACKAGE_DIR}/man1
  COMMAND ${CMAKE_COMMAND} -E copy ${KLAVO_PACKAGE_DIR}/klavo.1 ${KLAVO_PACKAGE_DIR}/man1/klavo.1
  COMMAND gzip -9 -n -f ${KLAVO_PACKAGE_DIR}/man1/klavo.1
  DEPENDS ${KLAVO_PACKAGE_DIR}/klavo.1
  COMMENT "Compressing the manual page")
add_custom_target(klavo_manpage ALL DEPENDS ${KLAVO_MANPAGE_GZ})

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/klavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KLAVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KLAVO_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(_size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/pictures/icons/klavo-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME klavo.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/pictures/klavo-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME klavo.svg)
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/klavo)

# ---- the Debian package ------------------------------------------------------
find_program(KLAVO_DPKG dpkg)
set(KLAVO_DEB_ARCH amd64)
if(KLAVO_DPKG)
  execute_process(COMMAND ${KLAVO_DPKG} --print-architecture OUTPUT_VARIABLE KLAVO_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Klavo Developers")
set(CPACK_PACKAGE_CONTACT "Klavo Developers <dev@klavo.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "klavo_${PROJECT_VERSION}_${KLAVO_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KLAVO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Klavo Developers <dev@klavo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.klavo.invalid/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "on-screen keyboard with word prediction
Klavo is an on-screen keyboard for people who cannot use a physical
keyboard, or only with difficulty. It is one small always-on-top window
that never takes the input focus: what is pressed on it, by clicking or
touching, by resting the pointer on a key, or with one or two switches, is
typed into the application that has the focus.
.
It offers word prediction that learns the user's words, character
prediction, text macros, two profiles, colour themes and picture styles,
and can be the on-screen keyboard of LightDM's log-on screen.")
# The libraries come from the program's links; the programs it starts by
# name are recommended: xdg-open and xdg-email (links, the data folder, the
# diagnosis mail) and pkexec (the log-on screen switch, installing updates).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, pkexec | policykit-1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "lightdm-gtk-greeter")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/resources/package/postinst ${CMAKE_SOURCE_DIR}/resources/package/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# CPack itself builds nothing: this target builds what the package holds,
# then packs it.  CPack's install step would build the "all" target first
# (tests and benchmarks too); installing never builds here, so the package
# takes only what package-deb built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(package-deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${CPACK_DEBIAN_FILE_NAME}"
  USES_TERMINAL)
add_dependencies(package-deb klavo klavo-keyguard klavo_share klavo_manpage)
if(TARGET klavo_dictionaries)
  add_dependencies(package-deb klavo_dictionaries)
endif()
