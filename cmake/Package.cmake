# The Debian package, built by CPack's DEB generator from the same install
# rules as `cmake --install` (cmake/Install.cmake), so the package and a
# source install can never hold different files. `make deb` writes
# build/kindred_<version>_<arch>.deb.
#
# Depends comes from dpkg-shlibdeps on the installed binaries, so it follows
# the libraries the build really links; the binaries are stripped on the way
# into the package. SDL is inside the game (scripts/build-sdl) and opens the
# window system and the sound server with dlopen, which dpkg-shlibdeps cannot
# see: those are named here. X11 is the window the game opens by default, so
# its libraries are Depends (SDL needs libX11 and libXext, and the others for
# the cursor, the pointer, full screen and the screensaver); Wayland, the GL
# that SDL's Wayland window draws through, and a sound server are
# Recommends, since without them the game still opens on X11 and plays
# silently.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kindred)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kindred Games")
set(CPACK_PACKAGE_CONTACT "${KINDRED_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-and-word puzzle game")
# CPack puts the summary first and indents these lines itself.
set(CPACK_PACKAGE_DESCRIPTION "Sixteen cards, pictures or words, lie shuffled on the board; every four of
them share a hidden category. Drag one card onto another to swap them: a
column that holds the four cards of one group is solved and shows its
category.

Five packs of levels from easy to hard, hints, and the game in English,
German, French, Italian, Spanish and Portuguese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KINDRED_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxi6, libxfixes3, libxrandr2, libxss1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libwayland-client0, libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0, libegl1, libgles2, libpulse0 | libpipewire-0.3-0 | libasound2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
