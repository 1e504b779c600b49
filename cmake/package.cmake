# Installing the game (`cmake --install BUILD --prefix P`) and its Debian package (`cpack -G DEB` in
# a release build). The tree: P/games/rondelo, the desktop entry, the icon in the hicolor theme,
# AppStream metadata, the manual page, and P/share/rondelo/, whose presence tells the program it is
# installed (its options then go to the user's configuration folder).
set(RONDELO_ID org.example.Rondelo)
set(generated ${CMAKE_BINARY_DIR}/data)

install(TARGETS rondelo RUNTIME DESTINATION games)
install(FILES data/installed DESTINATION share/rondelo)
# The entry names the executable by its full installed path: a desktop session's PATH need not hold
# PREFIX/games. The prefix is known only when installing (cmake --install --prefix, cpack's /usr).
install(CODE "set(RONDELO_EXEC \"\${CMAKE_INSTALL_PREFIX}/games/rondelo\")
  configure_file(${CMAKE_SOURCE_DIR}/data/${RONDELO_ID}.desktop.in ${generated}/${RONDELO_ID}.desktop @ONLY)")
install(FILES ${generated}/${RONDELO_ID}.desktop DESTINATION share/applications)

# The icon: the SVG as drawn, the PNGs from the program's own drawing of the same shapes.
add_executable(rondelo-icon tools/icon/make_icon.cpp)
target_link_libraries(rondelo-icon PRIVATE rondelo_game rondelo_render)
rondelo_warnings(rondelo-icon)
install(FILES data/${RONDELO_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
set(icon_files "")
foreach(size 32 48 64 128 256)
  set(png ${generated}/icons/${size}x${size}/${RONDELO_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
    COMMAND rondelo-icon ${size} ${png}
    DEPENDS rondelo-icon VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(data/${RONDELO_ID}.metainfo.xml.in ${generated}/${RONDELO_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${RONDELO_ID}.metainfo.xml DESTINATION share/metainfo)

# Manual page and changelog compressed as Debian wants them, without a time stamp in the gzip header.
configure_file(data/changelog.in ${generated}/changelog @ONLY)
set(gzipped "")
foreach(pair "${CMAKE_SOURCE_DIR}/data/rondelo.6|rondelo.6.gz" "${generated}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${generated}/${name}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${generated}/${name}
    DEPENDS ${source} VERBATIM)
  list(APPEND gzipped ${generated}/${name})
endforeach()
install(FILES ${generated}/rondelo.6.gz DESTINATION share/man/man6)
install(FILES data/copyright ${generated}/changelog.gz DESTINATION share/doc/rondelo)

add_custom_target(rondelo_data ALL DEPENDS ${icon_files} ${gzipped})

# The Debian package: rondelo_<version>_amd64.deb, its library dependencies read from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rondelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Rondelo developers")
set(CPACK_PACKAGE_CONTACT "The Rondelo developers <rondelo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-player 3D table-hockey game")
set(CPACK_PACKAGE_DESCRIPTION
  "A tipped-back 3D table fills a portrait window: drag the near paddle with
the mouse, or tilt a device that has a motion sensor, and beat the computer's
paddle at the far end. First to 7 wins. The options panel sets the puck's
speed, the computer's strength, anti-aliasing and tilt steering. Every text
of the game is in French.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rondelo.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface's fonts, found through fontconfig at run time: no library link shows them. The extra
# faces hold the condensed one a label too long for its box is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
