# Installs the programs like the other programs of a Debian or Ubuntu machine, and makes the
# .deb with CPack (scripts/package).
include(GNUInstallDirs)

set(SANTRAL_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The shipped resources (report definitions, menu files, layouts, translations, scripts) go
# as they lie in resources/, so a file added there is shipped without a change here.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/santral
    OPTIONAL
    PATTERN ".*" EXCLUDE)

install(FILES ${SANTRAL_PACKAGING}/santral.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SANTRAL_PACKAGING}/santral.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The unit names the installed program, so it is written at install time, when the prefix
# (also the one given to `cmake --install --prefix`) is known.
install(CODE "
    set(SANTRAL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${SANTRAL_PACKAGING}/santral-capture.service.in\"
                   \"${PROJECT_BINARY_DIR}/packaging/santral-capture.service\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/packaging/santral-capture.service\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
")

# Manual pages made from each program's --help.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(pages)
    foreach(program santral santral-sim)
        set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
        if(program STREQUAL "santral")
            set(name "call accounting for a hotel's telephone exchange")
        else()
            set(name "telephone exchange simulator printing call-detail lines")
        endif()
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
                    ${HELP2MAN} --no-info --no-discard-stderr --section 1 --locale C.UTF-8
                    --version-string ${PROJECT_VERSION} --name ${name}
                    --output ${page} $<TARGET_FILE:${program}>
            COMMAND gzip -9nf ${page}
            DEPENDS ${program}
            VERBATIM)
        list(APPEND pages ${page}.gz)
    endforeach()
    add_custom_target(santral-manual ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: no manual pages (scripts/setup installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME santral)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Santral developers <santral@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "call accounting for a hotel's telephone exchange")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads every call-detail line the exchange prints (serial port, companion log file,\n\
another exchange's database or TCP), prices the call, stores it, posts room calls to the\n\
guest's folio and offers table screens and reports. Runs as a desktop program or, with\n\
the santral-capture service, as a capture service without windows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins that no library links: the window system, the SQLite driver, useradd.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, passwd")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "socat, postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${SANTRAL_PACKAGING}/debian/postinst
    ${SANTRAL_PACKAGING}/debian/prerm
    ${SANTRAL_PACKAGING}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
