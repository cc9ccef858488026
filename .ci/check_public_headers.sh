#!/bin/bash
# The installed headers as a user's compiler sees them, with the flags that pkg-config gives
# users: each header compiles on its own, none reaches the headers of the packages the library
# keeps behind it (Xlib, libwayland, xkbcommon, fontconfig, FreeType, HarfBuzz, FriBidi, libpng,
# ncurses, D-Bus, ATK and GLib), and the flags put no folder on the include path but the package's own.
#   bash .ci/check_public_headers.sh PKG_CONFIG_PATH          (the installed velmorin*.pc's folder)
set -euo pipefail
export PKG_CONFIG_PATH=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
hidden='/X11/|/wayland-[a-z-]*\.h|/xkbcommon/|/fontconfig/|/freetype2?/|/ft2build\.h|/harfbuzz/|/fribidi/|/png(conf|libconf)?\.h|/libpng|curses|/dbus-1\.0/|/atk-1\.0/|/glib-2\.0/'

modules=$(cd "$PKG_CONFIG_PATH" && ls velmorin*.pc | sed 's/\.pc$//' | xargs)
includedir=$(pkg-config --variable=includedir velmorin)
# shellcheck disable=SC2086 # the modules and flags are words
cflags=$(pkg-config --cflags $modules)
for flag in $cflags; do
    case "$flag" in
    -I"$includedir" | -std=*) ;;
    -I* | -isystem*) echo "headers: pkg-config --cflags $modules adds $flag" >&2; exit 1 ;;
    esac
done

find "$includedir" -name '*.h' | sort >"$scratch/headers"
# Each by itself; -MD (not -MMD) lists every file it reads, the system's too.
# shellcheck disable=SC2086
xargs -P "$jobs" -I '{}' sh -c 'g++ -fsyntax-only -MD -MF "$3/$(basename "$2").$$.d" $1 -include "$2" -x c++ /dev/null' \
    check "$cflags" '{}' "$scratch" <"$scratch/headers"
for deps in "$scratch"/*.d; do
    reached=$(tr ' \\' '\n\n' <"$deps" | grep -E "$hidden" | sort -u | xargs) || continue
    header=$(tr ' \\' '\n\n' <"$deps" | grep -m1 "^$includedir/")
    echo "headers: $header reaches $reached, which the library keeps behind it" >&2
    failed=yes
done
[ -z "${failed:-}" ] || exit 1
echo "headers: $(wc -l <"$scratch/headers") installed headers compile on their own with $cflags;" \
    "none reaches Xlib, libwayland, xkbcommon, fontconfig, FreeType, HarfBuzz, FriBidi, libpng," \
    "ncurses, D-Bus or ATK"
