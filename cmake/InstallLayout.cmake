# Where an install puts things. The default suits any prefix: the game in bin/, its pictures in
# share/kurvimestari. KURVIMESTARI_DEBIAN lays it out as Debian's games are: the game in games/,
# its pictures in share/games/kurvimestari; debian/rules turns it on, and debhelper brings the
# build flags and Debian's own files. Either way the viewer is a helper of the game's own, in
# libexec/kurvimestari, and the game finds both beside its own prefix.
option(KURVIMESTARI_DEBIAN "Install laid out as a Debian game" OFF)

set(KURVIMESTARI_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/kurvimestari)
if(KURVIMESTARI_DEBIAN)
    set(KURVIMESTARI_INSTALL_GAMEDIR games)
    set(KURVIMESTARI_INSTALL_PICTUREDIR ${CMAKE_INSTALL_DATAROOTDIR}/games/kurvimestari)
else()
    set(KURVIMESTARI_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR})
    set(KURVIMESTARI_INSTALL_PICTUREDIR ${CMAKE_INSTALL_DATAROOTDIR}/kurvimestari)
endif()
