# Run by CPack on the staged files of the Debian package before it packs them:
# Debian keeps the programs of games in /usr/games (its policy, 11.11), which is on
# the players' $PATH. From there the program finds its files as from bin/:
# ../share/kirimiya.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/kirimiya ${usr}/games/kirimiya)
file(REMOVE_RECURSE ${usr}/bin)
