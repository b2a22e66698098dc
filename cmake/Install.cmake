# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it:
#   bin/skyway, bin/skyway-levels
#   share/skyway/                         the packaged data (assets/ as the asset build lays it out)
#   share/applications/ID.desktop         the launcher entry
#   share/icons/hicolor/*/apps/ID.*       the icon (64, 128, 256 PNG and the SVG)
#   share/metainfo/ID.metainfo.xml        AppStream metadata for software centres
#   share/man/man6/skyway.6               the manual page
# Tests, benchmarks and fuzz targets are never installed.

set(SKYWAY_APP_ID com.skyway.stunts)
# Where the screenshots the metadata names are published (packaging/screenshots/ holds them).
set(SKYWAY_MEDIA_URL "https://skyway-stunts.example/screenshots" CACHE STRING
  "Base address of the published screenshots the AppStream metadata refers to")

install(TARGETS skyway skyway-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${SKYWAY_INSTALL_DATA})
install(FILES packaging/${SKYWAY_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 128 256)
  install(FILES assets/icons/skyway-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${SKYWAY_APP_ID}.png)
endforeach()
install(FILES assets/icons/skyway.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${SKYWAY_APP_ID}.svg)
configure_file(packaging/${SKYWAY_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${SKYWAY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${SKYWAY_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/skyway.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cpack -G DEB` in the build folder: the package of what is installed above, under /usr.
set(CPACK_PACKAGE_NAME skyway-stunts)
set(CPACK_PACKAGE_VENDOR "The Skyway Stunts developers")
set(CPACK_PACKAGE_CONTACT "The Skyway Stunts developers <skyway-stunts@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stunt-driving game on elevated tracks")
set(CPACK_PACKAGE_DESCRIPTION
  "Skyway Stunts is a 3D stunt-driving game. Pick a car, race the computer's drivers over
ramps, loops, gaps and boosters on tracks high above the clouds, and reach the finish
without falling off the road. Five modes of levels, a motorbike playground and a shop of
cars; keyboard, mouse and game controller play.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binaries link decide Depends (dpkg-shlibdeps); libepoxy opens the
# GL and EGL libraries at run time, so those are named. Without dpkg-shlibdeps, the packages
# of Debian 12 that provide those libraries are listed instead.
find_program(SKYWAY_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(SKYWAY_RUNTIME_DEPENDS "libgl1-mesa-dri | libgl1, libegl1")
if(SKYWAY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${SKYWAY_RUNTIME_DEPENDS}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${SKYWAY_RUNTIME_DEPENDS}, libbullet3.24, libc6, libcurl4, \
libepoxy0, libgcc-s1, libopenal1, libpugixml1v5, libsdl2-2.0-0, libsqlite3-0, libssl3, libstb0, \
libstdc++6, zlib1g")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
