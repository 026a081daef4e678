# A Debian package of the game, the viewer and the pictures: `cpack` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvimestari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rally team manager game in Finnish for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "Kurvimestari '98 puts you in charge of a weak Finnish rally team \
from January 1998 on: buy drivers and cars, drive race rounds against 21 rival teams, pay the \
weekly invoices and fight for the championship. It runs in an 80x25 colour terminal.")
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
