# The installed game: `cmake --install build --prefix PREFIX` and the Debian package
# that `make package` builds with CPack. The program finds its files relative to
# itself (src/ui/data_folder.h), so bin/ and share/kirimiya/ keep this layout under
# any prefix. The packaging sources are in dist/.

# The game's id for the desktop: its menu entry and its software-centre page are
# named after it. The screenshots named in that page are published under
# KIRIMIYA_SCREENSHOT_URL; `cmake --build build --target screenshots` makes them.
set(KIRIMIYA_APP_ID jp.hotarubi.kirimiya)
set(KIRIMIYA_SCREENSHOT_URL "https://kirimiya.example/screenshots" CACHE STRING
    "Where the screenshots of the software-centre page are published")

set(dist_source ${PROJECT_SOURCE_DIR}/dist)
set(dist_build ${PROJECT_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${dist_build})

# A new version needs its release notes first: the newest release of the metainfo
# and of the changelog must be this version.
file(READ ${dist_source}/kirimiya.metainfo.xml.in metainfo_text)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _ "${metainfo_text}")
set(metainfo_version "${CMAKE_MATCH_1}")
set(KIRIMIYA_RELEASE_DATE "${CMAKE_MATCH_2}")
file(STRINGS ${dist_source}/changelog changelog_top LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dist_source}/changelog)
string(REGEX MATCH "^kirimiya \\(([^)]*)\\)" _ "${changelog_top}")
if(NOT metainfo_version STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "Version ${PROJECT_VERSION} has no release notes: its release goes on "
          "top of dist/kirimiya.metainfo.xml.in (now ${metainfo_version}) and of "
          "dist/changelog (now ${CMAKE_MATCH_1})")
endif()

configure_file(${dist_source}/kirimiya.metainfo.xml.in
               ${dist_build}/${KIRIMIYA_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist_source}/kirimiya.6.in ${dist_build}/kirimiya.6 @ONLY)

# The window icon at the sizes of the desktop's icon theme, and as it is drawn.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(window_icon ${PROJECT_SOURCE_DIR}/content/art/items/window.svg)
set(icon_sizes 16 24 32 48 64 128 256)
set(dist_outputs)
foreach(size ${icon_sizes})
  set(png ${dist_build}/icons/${size}x${size}/kirimiya.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_build}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${window_icon}
    DEPENDS ${window_icon}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND dist_outputs ${png})
endforeach()
set(scalable_icon ${dist_build}/icons/scalable/kirimiya.svg)
add_custom_command(OUTPUT ${scalable_icon}
  COMMAND ${CMAKE_COMMAND} -E copy ${window_icon} ${scalable_icon}
  DEPENDS ${window_icon} VERBATIM)
list(APPEND dist_outputs ${scalable_icon})

# The man page and the changelog go compressed, without a time stamp, as Debian
# wants them.
foreach(file kirimiya.6 changelog)
  if(file STREQUAL "changelog")
    set(plain ${dist_source}/changelog)
  else()
    set(plain ${dist_build}/${file})
  endif()
  add_custom_command(OUTPUT ${dist_build}/${file}.gz
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${plain} ${dist_build}/${file}.gz
    DEPENDS ${plain} VERBATIM)
  list(APPEND dist_outputs ${dist_build}/${file}.gz)
endforeach()
add_custom_target(dist_files ALL DEPENDS ${dist_outputs})

install(TARGETS kirimiya RUNTIME DESTINATION bin)
# Everything the build put in the data folder, but never a player's saves there.
install(DIRECTORY ${KIRIMIYA_DATA_DIR}/ DESTINATION share/kirimiya
        PATTERN save EXCLUDE PATTERN *.part EXCLUDE)
install(FILES ${dist_source}/kirimiya.desktop DESTINATION share/applications
        RENAME ${KIRIMIYA_APP_ID}.desktop)
install(FILES ${dist_build}/${KIRIMIYA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${icon_sizes})
  install(FILES ${dist_build}/icons/${size}x${size}/kirimiya.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${scalable_icon} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${dist_build}/kirimiya.6.gz DESTINATION share/man/man6)
install(FILES ${dist_source}/copyright ${dist_build}/changelog.gz
        DESTINATION share/doc/kirimiya)

# The screenshots for the software-centre page, from a headless run of the game:
# build/dist/screenshots/title.png and play.png. The game's default settings, not
# the developer's own.
file(MAKE_DIRECTORY ${dist_build}/screenshots)
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist_build}/screenshots-config
  COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${dist_build}/screenshots-config
          $<TARGET_FILE:kirimiya> --headless --script ${dist_source}/screenshots.script
          --data ${KIRIMIYA_DATA_DIR}
  WORKING_DIRECTORY ${dist_build}/screenshots
  DEPENDS kirimiya content_art VERBATIM)

# The menu entry and the software-centre page as the desktop's tools read them; then
# the installed program on its installed files, in a tree it cannot write.
add_test(NAME dist.DesktopEntry COMMAND desktop-file-validate ${dist_source}/kirimiya.desktop)
add_test(NAME dist.Metainfo
  COMMAND appstreamcli validate --no-net --pedantic ${dist_build}/${KIRIMIYA_APP_ID}.metainfo.xml)
add_test(NAME dist.InstalledCopyPlays
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/installed_copy.sh ${CMAKE_COMMAND}
          ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/tests/install ${KIRIMIYA_APP_ID})

# The Debian package: kirimiya_VERSION_ARCH.deb in the build folder, the program in
# /usr/games as Debian wants a game's. lintian finds no error and no warning in it;
# it notes (at the level of information only) that the data are most of a package
# built for one architecture (a separate data package would share them between
# architectures), and that the program is built without the hardening flags of
# Debian's own builds (immediate binding, fortified functions).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kirimiya)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Kirimiya developers <kirimiya@kirimiya.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click mystery adventure in a mansion in the fog")
set(CPACK_PACKAGE_DESCRIPTION
    "One foggy night in the mountains, Mio and her friend Hazuki slide their car
into a ditch and walk to the only light in sight: the old mansion of the
Kirimiya family. Someone is locked in the study, someone lies tied up in the
basement, someone will not come out of the bath, and the house keeps its
secrets behind safes and codes. The story is told in Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)
set(CPACK_PRE_BUILD_SCRIPTS ${dist_source}/debian_layout.cmake)
# The libraries come from the program's own links; the faces its text is set in
# are found by name at run time (src/platform/font.cpp), so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(package_depends fonts-ipafont-mincho fonts-ipafont-gothic fonts-kouzan-mouhitsu)
# Without a soundfont of its own the music plays on Debian's General MIDI one.
if(NOT TARGET content_soundfont)
  list(APPEND package_depends fluid-soundfont-gm)
endif()
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${package_depends}")
include(CPack)
