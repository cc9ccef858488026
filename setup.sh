#!/bin/sh
# Sets Velmorin up on a fresh Debian 12 machine, builds it, and runs the program or every test.
#   sh setup.sh        install what is missing (as root), build, run the program
#   sh setup.sh test   the same set-up, then every test
set -eu
cd "$(dirname "$0")"

# Building and running (ncurses for the terminal, libwayland, wayland-protocols and xkbcommon
# for the Wayland window, ATK and its AT-SPI bridge for screen readers,
# HarfBuzz's and FriBidi's headers for shaping, DejaVu Sans for Hebrew and Arabic), then what the
# tests need besides: the real window's (an X server, a window manager, and xdotool and xclip to
# act in it), the fonts' (a face with Chinese characters, which the dialog's lacks, and a small one
# with Devanagari), the terminal's (tmux), the format check's (clang-format), the fuzz targets'
# (clang 14 and its libFuzzer), the Windows build's (the cross compiler, GoogleTest's sources for
# it, and Wine to run it), the installed packages' (the desktop entry's and metainfo's
# validators, lintian, and dpkg-shlibdeps and file for CPack), a screen reader's (a session
# bus, the accessibility bus and registry, the AT-SPI client bindings, and Orca itself with
# speech-dispatcher, whose generic module writes its speech to a file, and xprop), and the API
# reference's (Doxygen, with Python for its input filter), and the Wayland window's (weston,
# run nested in the tests' own Xvfb, and wl-clipboard's wl-copy and wl-paste; sway, which draws
# the captions itself, run headless, with wtype's keys, grim's pictures and fcitx5 as an input
# method).
PACKAGES="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev
  libfontconfig-dev libpng-dev libx11-dev libxext-dev libncurses-dev libatk1.0-dev
  libatk-bridge2.0-dev libdbus-1-dev libharfbuzz-dev libfribidi-dev libwayland-dev
  wayland-protocols libxkbcommon-dev fonts-dejavu-core fonts-crosextra-carlito"
TEST_PACKAGES="xvfb xauth xdotool xclip openbox fonts-droid-fallback fonts-lohit-deva tmux
  clang-format clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64-posix googletest wine64
  desktop-file-utils appstream lintian dpkg-dev file dbus at-spi2-core python3-pyatspi doxygen
  python3 orca speech-dispatcher speech-dispatcher-audio-plugins x11-utils weston wl-clipboard
  sway wtype grim kwin-wayland fcitx5"

wanted=$PACKAGES
[ "${1:-run}" = test ] && wanted="$PACKAGES $TEST_PACKAGES"
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' 2>/dev/null | awk '$2 == "installed" {print $1}')
missing=""
for package in $wanted; do
    echo "$installed" | grep -qx "$package" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. As root, run:"
        echo "  apt-get install -y --no-install-recommends$missing"
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs"

case "${1:-run}" in
run) exec ./build/test_app/velmorin ;;
test)
    ctest --preset default -j "$jobs"
    # Every test again under the address and undefined-behaviour sanitizers, the first report
    # failing it; and the fuzz targets built as clang's libFuzzer programs, so they stay buildable.
    # Those of the real window and the terminal wait for what they look for, within bounds a
    # sanitized program on a loaded machine stays well inside, so each runs once.
    cmake --preset sanitize
    cmake --build --preset sanitize -j "$jobs"
    ctest --preset sanitize -j "$jobs"
    cmake --preset fuzz
    cmake --build --preset fuzz -j "$jobs" --target fuzz_programs
    cmake --preset windows
    cmake --build --preset windows -j "$jobs"
    exec ctest --preset windows -j "$jobs" ;;
*) echo "usage: sh setup.sh [test]" >&2; exit 2 ;;
esac
