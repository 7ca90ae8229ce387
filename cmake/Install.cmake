# cmake --install: both programs in bin/, what they ship under share/dududu, the menu entry and
# the application icon in the freedesktop places. cpack -G DEB makes the Debian package of it.
install(TARGETS Dududu Trasvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/app/starter ${CMAKE_BINARY_DIR}/app/data_61_org
  ${CMAKE_SOURCE_DIR}/help ${CMAKE_BINARY_DIR}/app/Akty
  DESTINATION ${RISK_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/dududu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/dududu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS RISK_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/app/icons/${size}x${size}/dududu.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual pages and the changelog compressed as Debian keeps them: gzip -9 without a time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(debian_dir ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${debian_dir}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
set(compressed ${debian_dir}/changelog.gz)
add_custom_command(OUTPUT ${debian_dir}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${debian_dir}/changelog > ${debian_dir}/changelog.gz
  DEPENDS ${debian_dir}/changelog)
foreach(page Dududu Trasvel)
  add_custom_command(OUTPUT ${debian_dir}/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/app/man/${page}.1 > ${debian_dir}/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/app/man/${page}.1)
  list(APPEND compressed ${debian_dir}/${page}.1.gz)
  install(FILES ${debian_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dududu)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dududu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ruruvavoved ORBEX")
set(CPACK_PACKAGE_CONTACT ${RISK_SUPPORT_MAILBOX})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ruruvavoved ORBEX <${RISK_SUPPORT_MAILBOX}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ocena ryzyka zawodowego na stanowiskach pracy")
# Debian wants the description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Programy Dududu i Trasvel: ocena i dokumentowanie ryzyka zawodowego
metodą Risk Score i według PN-N-18002, z katalogami startowymi
i przedsiębiorstwem przykładowym.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link come from dpkg-shlibdeps; what they load or call at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core, xdg-utils")
include(CPack)
