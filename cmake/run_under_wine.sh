#!/bin/sh
# Runs a Windows program under Wine, on an X server and in a Wine prefix of its own that go with
# it; the program's exit status is the script's.
#   sh run_under_wine.sh program.exe [argument...]
set -u

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
prefix=$(mktemp -d /tmp/velmorin-wine.XXXXXX)
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installer at the prefix's first start: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb=""
finish() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$prefix"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$prefix/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$prefix/display" ] && break
    sleep 0.1
done
[ -s "$prefix/display" ] || { echo "run_under_wine: no Xvfb came up" >&2; exit 1; }
export DISPLAY=":$(cat "$prefix/display")"

"$wine" wineboot -i >/dev/null 2>&1
"$wine" "$@"
