#!/bin/sh
# Starts the game where the platform cannot start (a video driver that does not exist) and checks
# that it ends with a non-zero code and says why in one line on standard error.
#
# usage: start_failure.sh <game binary>
game="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
SDL_VIDEODRIVER=nonexistent "$game" 2>"$err" </dev/null >/dev/null
code=$?
if [ "$code" -eq 0 ]; then
  echo "exit code 0 although the platform could not start"
  cat "$err"
  exit 1
fi
# Log lines written before the log file is open are echoed first; the last line says why.
last="$(tail -n 1 "$err")"
case "$last" in
  "VEXO VEXO NOOK ver1.01: could not start: SDL video could not start: "*) ;;
  *)
    echo "expected a last line on standard error saying why, got:"
    cat "$err"
    exit 1
    ;;
esac
echo "exit code $code: $last"
