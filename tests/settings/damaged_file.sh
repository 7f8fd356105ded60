#!/bin/sh
# The game starts with a settings file damaged in each usual way: it says so in
# one line on standard error and plays with its default settings.
#
# usage: damaged_file.sh PROGRAM DATA_DIR SCRIPT WORK_DIR
set -eu
program=$1
data=$2
script=$3
work=$4
rm -rf "$work"
export XDG_CONFIG_HOME="$work/config"
folder=$XDG_CONFIG_HOME/kirimiya
mkdir -p "$folder"
n=0
for damage in empty cut binary foreign folder; do
  rm -rf "$folder/settings.ini"
  case $damage in
    empty) : >"$folder/settings.ini" ;;
    cut) printf '[kirimiya]\nversion=1\nmusic=off\nmusicvol' >"$folder/settings.ini" ;;
    binary) printf '\211PNG\r\n\032\n\0\0\0\rIHDR' >"$folder/settings.ini" ;;
    foreign) printf '[General]\ntheme=dark\n' >"$folder/settings.ini" ;;
    folder) mkdir "$folder/settings.ini" ;;
  esac
  n=$((n + 1))
  if ! "$program" --headless --script "$script" --data "$data" 2>"$work/err$n"; then
    echo "damaged_file: the game did not play with a $damage settings file:" >&2
    cat "$work/err$n" >&2
    exit 1
  fi
  if [ "$(wc -l <"$work/err$n")" -ne 1 ] || ! grep -q "default settings" "$work/err$n"; then
    echo "damaged_file: with a $damage settings file the game said:" >&2
    cat "$work/err$n" >&2
    exit 1
  fi
done
rm -rf "$work"
