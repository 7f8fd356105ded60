#!/bin/sh
# The game as `cmake --install` leaves it, in a tree that nobody may write (the
# test may run as root, who could: the listing of the tree before and after says
# whether anything was written there). The installed program runs on its installed
# files, keeps a save in the player's folder and loads it in its next run. A lone
# copy of the program, without its files, names the folders it looked in and ends.
#
# usage: installed_copy.sh CMAKE BUILD_DIR SCRIPT_DIR APP_ID
set -eu
cmake=$1
build=$2
scripts=$3
id=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "installed_copy: $*" >&2
  exit 1
}

root=$work/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
for file in bin/kirimiya share/kirimiya/logo.bmp share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/16x16/apps/kirimiya.png \
  share/icons/hicolor/256x256/apps/kirimiya.png share/icons/hicolor/scalable/apps/kirimiya.svg \
  share/man/man6/kirimiya.6.gz share/doc/kirimiya/copyright; do
  [ -f "$root/usr/$file" ] || fail "not installed: $file"
done
[ ! -e "$root/usr/share/kirimiya/save" ] || fail "the build tree's saves were installed"
# The software-centre page with the menu entry it launches, as installed.
appstreamcli validate-tree --no-net "$root/usr" >&2 || fail "the installed metainfo is not valid"
chmod -R a-w "$root"
listing() { (cd "$root" && find . -printf '%p %m %s %T@\n' | sort); }
listing >"$work/before"

export XDG_DATA_HOME="$work/player/data" XDG_CONFIG_HOME="$work/player/config" HOME="$work/player/home"
game=$root/usr/bin/kirimiya
"$game" --headless --script "$scripts/save_in_slot_1.script" || fail "the first run failed"
[ -f "$XDG_DATA_HOME/kirimiya/save1.cnt" ] || fail "no save in $XDG_DATA_HOME/kirimiya"
"$game" --headless --script "$scripts/load_slot_1.script" || fail "the second run failed"
listing | diff "$work/before" - >&2 || fail "something was written in the installed tree"

mkdir "$work/lone"
cp "$game" "$work/lone/kirimiya"
if (unset DISPLAY WAYLAND_DISPLAY; "$work/lone/kirimiya") >"$work/lone.out" 2>"$work/lone.err"; then
  fail "the lone program started"
fi
expected="kirimiya: the game's files are not in $work/lone/data nor in $work/share/kirimiya; name their folder with --data DIR"
[ "$(cat "$work/lone.err")" = "$expected" ] || fail "the lone program said: $(cat "$work/lone.err")"
