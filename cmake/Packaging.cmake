# What an install holds beside the programs and pictures (manual pages, desktop entry, icons,
# AppStream metainfo, licence), and the Debian package of it all: `cpack` in the build folder.

# Manual pages are installed compressed, as man reads them and Debian wants them.
set(manual_folder ${CMAKE_BINARY_DIR}/share/man)
set(manual_pages)
foreach(page kurvimestari.6 pcxview.6)
    set(source ${PROJECT_SOURCE_DIR}/docs/${page})
    set(packed ${manual_folder}/${page}.gz)
    add_custom_command(
        OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${manual_folder}
        COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${source} ${packed}
        DEPENDS ${source}
        VERBATIM
    )
    list(APPEND manual_pages ${packed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
# The viewer's page is in the game's section: it is the game's helper, not a command on PATH.
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop entry starts the game by its full path, as /usr/games is not on every PATH; the
# path is the one installed to, so it is written at install time.
set(desktop_entry ${CMAKE_BINARY_DIR}/install/kurvimestari.desktop)
set(desktop_template ${PROJECT_SOURCE_DIR}/dist/kurvimestari.desktop.in)
install(CODE "
    set(KURVIMESTARI_FULL_GAME
        \"\${CMAKE_INSTALL_PREFIX}/${KURVIMESTARI_INSTALL_GAMEDIR}/kurvimestari\")
    configure_file(\"${desktop_template}\" \"${desktop_entry}\" @ONLY)")
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/invalid.example.kurvimestari.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

set(doc_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/kurvimestari)
if(KURVIMESTARI_DEBIAN)
    set(changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
    add_custom_command(
        OUTPUT ${changelog}
        COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${PROJECT_SOURCE_DIR}/dist/changelog ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
        VERBATIM
    )
    add_custom_target(debian_changelog ALL DEPENDS ${changelog})
    install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${doc_folder})
    install(FILES ${PROJECT_SOURCE_DIR}/dist/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kurvimestari)
else()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_folder})
endif()

if(KURVIMESTARI_DEBIAN)
    # Stripped as Debian strips: also without the compilers' notes, which nothing reads.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program ${KURVIMESTARI_INSTALL_GAMEDIR}/kurvimestari
                    ${KURVIMESTARI_INSTALL_HELPERDIR}/pcxview)
                execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                    --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvimestari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rally team manager game in Finnish for the terminal")
# The summary above is the synopsis; this is the extended description, in lines Debian's tools
# show as they are.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kurvimestari '98 puts you in charge of a weak Finnish rally team from
January 1998 on: buy drivers and cars, drive race rounds against 21 rival
teams, pay the weekly invoices and fight for the championship. It runs in
an 80x25 colour terminal and shows its pictures there too.")
set(CPACK_PACKAGE_CONTACT "Kurvimestari developers <kurvimestari@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

# The libraries' packages are worked out from the binaries where the Debian tools are there to
# do it; otherwise the list is written out.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libchafa0, libglib2.0-0")
endif()

include(CPack)
