# What an install holds beside the programs and pictures: manual pages, desktop entry, icons,
# AppStream metainfo and the licence. debian/ packages the same install.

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

# A Debian package has its own copyright file and changelog, which debhelper installs.
if(NOT KURVIMESTARI_DEBIAN)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kurvimestari)
endif()
