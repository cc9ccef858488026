#!/bin/sh
# A person at the built program, through the X server alone: the up arrow clicked, the arrow
# keys, Tab to the decimal places and a digit typed there, Escape. What the value edit shows is
# read as a person would take it: Tab away and back (which selects the whole text), copy, and
# the clipboard read with xclip. The same steps and the same texts for our X11 program and for
# the Windows program under Wine, whose fonts (and so dialog units) differ: every point is
# found from the window's size.
#   sh person_at_program.sh program   (on $DISPLAY; a *.exe is run by $WINE)
set -u

program=$1
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# What the program says goes to a file of its own, shown when it fails.
said=$(mktemp /tmp/velmorin-person.XXXXXX)
case "$program" in
*.exe) "$WINE" "$program" >/dev/null 2>"$said" & ;;
*) "$program" >/dev/null 2>"$said" & ;;
esac
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -f "$said"' EXIT

window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Velmorin$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    kill -0 "$pid" 2>/dev/null && state="still runs" || state="has ended"
    echo "FAILED: no window titled Velmorin; the program $state, having said: $(cat "$said")" >&2
    exit 1
fi
# No window manager: the keyboard goes where we say.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# The client area is the template's 209 x 198 dialog units: its size gives the font's base units.
eval "$(xdotool getwindowgeometry --shell "$window")"
dlu_x() { echo $(( ($1 * WIDTH + 104) / 209 )); }
dlu_y() { echo $(( ($1 * HEIGHT + 99) / 198 )); }

# Keys and clicks reach the program in the order they are sent: each step needs no wait, only
# the reading of what they did.
keys() { xdotool key --clearmodifiers --delay 30 "$@"; }
# The value edit is first in the tab order, so it is where Tab from it and Shift+Tab come back.
# The copy has been made once the clipboard holds more than the nothing put there first (no
# value is empty); within 30 s, as a sanitized program on a loaded machine may be slow.
value() {
    printf '' | xclip -selection clipboard -i
    keys Tab shift+Tab ctrl+c
    copied=""
    for _ in $(seq 600); do
        copied=$(xclip -selection clipboard -o 2>/dev/null)
        [ -n "$copied" ] && break
        sleep 0.05
    done
    printf '%s' "$copied"
}
expect() {
    seen=$(value)
    [ "$seen" = "$2" ] || fail "$1: the value edit shows \"$seen\", not \"$2\""
}

expect "opened" "0.500"

# The up-down sits at the right end of the value edit (43, 19, 98 x 14): its upper half.
xdotool mousemove --window "$window" "$(( $(dlu_x 141) - $(dlu_x 11) / 2 ))" "$(( $(dlu_y 19) + $(dlu_y 14) / 4 ))" \
    mousedown 1 mouseup 1
expect "the up arrow clicked" "0.550"
# Then off the control, as a hand goes back to the keys: Wine's up-down takes no arrow key while
# the pointer rests on it.
xdotool mousemove --window "$window" "$(dlu_x 100)" "$(dlu_y 190)"

keys Up Up
expect "Up twice" "0.650"
keys Down
expect "then Down" "0.600"

# Lower, upper, position, the checked option button, then (the print format's edit being
# disabled) the decimal places, whose "3" Tab selects; "1" replaces it.
keys Tab Tab Tab Tab Tab 1
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect "one decimal place" "0.6"

keys Escape
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    fail "Escape did not end the program"
else
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
fi

[ "$failures" -eq 0 ] && echo "the person's steps gave the same texts"
exit "$failures"
