# cmake --install: both programs in bin/, what they ship under share/dududu, the menu entry and
# the application icon in the freedesktop places. cpack -G DEB makes the Debian package of it.
install(TARGETS Dududu Trasvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/app/starter ${CMAKE_BINARY_DIR}/app/data_61_org
  ${CMAKE_SOURCE_DIR}/help ${CMAKE_BINARY_DIR}/app/Akty
  DESTINATION ${RISK_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/dududu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/dududu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dududu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ruruvavoved ORBEX")
set(CPACK_PACKAGE_CONTACT ${RISK_SUPPORT_MAILBOX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ocena ryzyka zawodowego na stanowiskach pracy")
set(CPACK_PACKAGE_DESCRIPTION "Programy Dududu i Trasvel: ocena i dokumentowanie ryzyka zawodowego metodą Risk Score i według PN-N-18002, z katalogami startowymi i przedsiębiorstwem przykładowym.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link come from dpkg-shlibdeps; what they load or call at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core, xdg-utils")
include(CPack)
