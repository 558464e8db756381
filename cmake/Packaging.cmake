# The Debian package: `cpack -G DEB` in a configured and built build folder gives
# spookwick_<version>_amd64.deb. What goes in is what `cmake --install` installs (src/app), under
# /usr; the executable lands in /usr/games.

# The program is built the way Debian builds its packages' programs (what dpkg-buildflags gives
# with hardening=+all): fortified libc calls, stack protector, and a read-only GOT after start.
if(NOT SPOOKWICK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(target spookwick_game spookwick_view spookwick_command_line spookwick)
    target_compile_options(${target} PRIVATE -fstack-protector-strong
      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endforeach()
  target_link_options(spookwick PRIVATE -Wl,-z,relro -Wl,-z,now)
endif()

set(CPACK_PACKAGE_NAME spookwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Spookwick developers")
set(CPACK_PACKAGE_CONTACT "Spookwick developers <spookwick@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze chase game for one player")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/spookwick/spookwick")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the shared libraries the executable links (dpkg-shlibdeps), the fonts fontconfig maps
# Arial to, and the Wayland platform plugin, which Qt loads at run time and no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-wayland")
# The long description below the summary line; CPack indents it and marks the empty line.
set(CPACK_PACKAGE_DESCRIPTION "Steer a boy with the arrow keys through a haunted maze and eat its candies,
while a balloon, a pumpkin lantern, a skull and a ghost leave their pen one by
one and roam the corridors. A monster's touch costs a life; three lives make a
game. Now and then an object turns up below the pen: walk onto it and it sends
a helper that kills, weakens or slows the monsters it meets.

The game runs natively on Wayland and on X11.")

# No package without the tools that make its Depends right (see PackageTools.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageTools.cmake)

include(CPack)
