#!/bin/sh
# Runs the input monitor in a real window on the X display in DISPLAY (Xvfb under ctest), types
# keys into it with xdotool and checks that they reach the game's input channels.
# usage: xvfb_input_check.sh <inputmonitor binary>
set -u
monitor="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 "$monitor" --seconds 12 >"$out" 2>&1 &
pid=$!

wid="$(timeout 10 xdotool search --sync --name '^input monitor$' | head -n 1)"
if [ -z "$wid" ]; then
    echo "the monitor window did not appear"; cat "$out"; kill "$pid" 2>/dev/null; exit 1
fi
# Without a window manager nothing gives the window the keyboard; xdotool does.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.5

xdotool keydown z;  sleep 0.4; xdotool keyup z;  sleep 0.3    # decide: Z held several frames
xdotool keydown Up; sleep 0.4; xdotool keyup Up; sleep 0.3    # a direction
xdotool key Return; sleep 0.3                                 # a tap shorter than a frame
xdotool keydown x;  sleep 0.4; xdotool keyup x;  sleep 0.3    # cancel
xdotool mousemove --window "$wid" 100 50; sleep 0.3           # mouse in back-buffer pixels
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
