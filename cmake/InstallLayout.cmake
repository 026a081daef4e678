# Where an install puts things. The default suits any prefix: the game in bin/, its pictures in
# share/kurvimestari. KURVIMESTARI_DEBIAN lays it out as Debian's games are (the game in games/,
# its pictures in share/games/kurvimestari, Debian's changelog and copyright files) and builds
# with the hardening flags that dpkg-buildflags gives. Either way the viewer is a helper of the
# game's own, in libexec/kurvimestari, and the game finds both beside its own prefix.
option(KURVIMESTARI_DEBIAN "Install as a Debian game, built with Debian's hardening flags" OFF)

set(KURVIMESTARI_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/kurvimestari)
if(KURVIMESTARI_DEBIAN)
    set(KURVIMESTARI_INSTALL_GAMEDIR games)
    set(KURVIMESTARI_INSTALL_PICTUREDIR ${CMAKE_INSTALL_DATAROOTDIR}/games/kurvimestari)

    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    # Fortify, stack protector, relro, bindnow and PIE; the preprocessor's flags (fortify) go
    # with the compiler's, as CMake reads no CPPFLAGS.
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    separate_arguments(flags_compile UNIX_COMMAND "${flags_CPPFLAGS} ${flags_CXXFLAGS}")
    separate_arguments(flags_link UNIX_COMMAND "${flags_LDFLAGS}")
    add_compile_options(${flags_compile})
    add_link_options(${flags_link})
else()
    set(KURVIMESTARI_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR})
    set(KURVIMESTARI_INSTALL_PICTUREDIR ${CMAKE_INSTALL_DATAROOTDIR}/kurvimestari)
endif()
