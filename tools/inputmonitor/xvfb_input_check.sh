#!/bin/sh
# Runs the input monitor in a real window on the X display in DISPLAY (Xvfb under ctest), types
# keys into it with xdotool and checks that they reach the game's input channels.
# usage: xvfb_input_check.sh <inputmonitor binary>
set -u
monitor="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 "$monitor" --seconds 150 >"$out" 2>&1 &
pid=$!

wid="$(timeout 10 xdotool search --sync --name '^input monitor$' | head -n 1)"
if [ -z "$wid" ]; then
    echo "the monitor window did not appear"; cat "$out"; kill "$pid" 2>/dev/null; exit 1
fi
# Without a window manager nothing gives the window the keyboard; xdotool does.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.5

# Each step waits until the monitor has printed what it brings, so a key is held for as many
# frames as the check needs however slowly the machine runs the monitor; only a monitor that
# never shows it reaches the bound.
lines() { wc -l <"$out"; }
# wait_for FROM PATTERN: a line after line FROM of the output matches PATTERN (30 s at most).
wait_for() {
    tries=300
    while [ "$tries" -gt 0 ]; do
        if tail -n "+$(($1 + 1))" "$out" | grep -Eq "$2"; then return 0; fi
        tries=$((tries - 1)); sleep 0.1
    done
    echo "not seen within 30 s: $2"
}
at=$(lines); xdotool keydown z;  wait_for "$at" 'keys \[2C\].* decide 2 '           # decide: Z held several frames
at=$(lines); xdotool keyup z;    wait_for "$at" 'keys \[\];'
at=$(lines); xdotool keydown Up; wait_for "$at" 'keys \[C8\];.* up 2 '               # a direction
at=$(lines); xdotool keyup Up;   wait_for "$at" 'keys \[\];'
at=$(lines); xdotool key Return; wait_for "$at" 'keys \[1C\];.* decide 1 '          # a tap shorter than a frame
wait_for "$at" 'keys \[\];.* decide 0 '
at=$(lines); xdotool keydown x;  wait_for "$at" 'keys \[2D\];.* cancel 2 '           # cancel
at=$(lines); xdotool keyup x;    wait_for "$at" 'keys \[\];'
at=$(lines); xdotool mousemove --window "$wid" 100 50; wait_for "$at" 'mouse 100,50 ' # mouse in back-buffer pixels
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

cat "$out"
fail=0
expect() {
    if ! grep -Eq "$1" "$out"; then echo "MISSING: $2"; fail=1; fi
}
expect 'keys \[2C\].* decide 2 '        'Z (2C) held counts decide up'
expect 'keys \[\];.* decide 0 '          'decide back at 0 after Z is let go'
expect 'keys \[C8\];.* up 1 '            'cursor up (C8) counts up'
expect 'keys \[1C\];.* decide 1 '        'a Return tap (1C) is seen and counts decide from its first frame'
expect 'keys \[2D\];.* cancel 1 '        'X (2D) counts cancel'
expect 'mouse 100,50 '                   'the mouse position arrives in back-buffer pixels'
exit $fail
