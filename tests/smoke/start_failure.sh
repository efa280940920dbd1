#!/bin/sh
# Starts the game where the platform cannot start and checks that it ends with a non-zero code and
# says why in one line on standard error: a video driver that does not exist, and no display at
# all (SDL would fall back to its offscreen driver and run the game unseen).
#
# usage: start_failure.sh <game binary>
game="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
failed=0

# check <what> <expected start of the last line> <command...>
check() {
  what="$1"
  expected="$2"
  shift 2
  # A game that starts after all would run until killed.
  timeout 60 "$@" 2>"$err" </dev/null >/dev/null
  code=$?
  last="$(tail -n 1 "$err")"
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "$what: exit code $code although the platform could not start"
    cat "$err"
    failed=1
    return
  fi
  # Log lines written before the log file is open are echoed first; the last line says why.
  case "$last" in
    "$expected"*) echo "$what: exit code $code: $last" ;;
    *)
      echo "$what: expected a last line on standard error saying why, got:"
      cat "$err"
      failed=1
      ;;
  esac
}

check "no such video driver" "VEXO VEXO NOOK ver1.01: could not start: SDL video could not start: " \
  env SDL_VIDEODRIVER=nonexistent "$game"
check "no display" "VEXO VEXO NOOK ver1.01: could not start: SDL video could not start: no display " \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game"
exit $failed
