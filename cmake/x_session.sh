#!/bin/sh
# Runs a command on an X server of its own, an Xvfb that goes with it; with --wine, in a Wine
# prefix of its own too, where a Windows program (*.exe) is run by Wine and any other command
# finds Wine in $WINE. With --unmanaged as well, Wine draws its windows' frames itself instead of
# leaving them to a window manager, so it never waits for one that is not there (two seconds at
# each top-level window's end). The command's exit status is the script's.
#   sh x_session.sh [--wine [--unmanaged]] command [argument...]
set -u

session=$(mktemp -d /tmp/velmorin-session.XXXXXX)
xvfb=""
wine=""
finish() {
    # Our prefix's server only, and gone (with its last writes) before the prefix is.
    if [ -n "$wine" ]; then
        WINEPREFIX="$session/wine" "$wineserver" -k 2>/dev/null
        WINEPREFIX="$session/wine" "$wineserver" -w 2>/dev/null
    fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$session"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it listens (within 30 s on a loaded
# machine). Without -noreset it would start over each time its last client leaves, and a client
# connecting meanwhile (the program, while a look for its window has just ended) is refused.
# Without auto-repeat (-r): a key whose release a loaded machine holds back past the repeat delay
# would reach the program as two presses.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -r 3>"$session/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
    [ -s "$session/display" ] && break
    sleep 0.1
done
[ -s "$session/display" ] || { echo "x_session: no Xvfb came up" >&2; exit 1; }
export DISPLAY=":$(cat "$session/display")"

if [ "${1:-}" = --wine ]; then
    shift
    # Debian's wine64 leaves its programs out of PATH.
    wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
    wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
    export WINE="$wine" WINEPREFIX="$session/wine" WINEDEBUG=-all
    # No Mono or Gecko installer at the prefix's first start: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    "$wine" wineboot -i >/dev/null 2>&1
    if [ "${1:-}" = --unmanaged ]; then
        shift
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    fi
    case "$1" in
    *.exe) "$wine" "$@"; exit ;;
    esac
fi
"$@"
