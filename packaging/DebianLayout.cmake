# Run by CPack on the staged files before it builds the Debian package: Debian keeps games
# in /usr/games. The game finds its data the same way from there (../share/qelgame).
file(GLOB staged_games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
foreach(game IN LISTS staged_games)
  get_filename_component(name "${game}" NAME)
  file(RENAME "${game}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/${name}")
endforeach()
file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
