#!/usr/bin/env bash
# Measures how many inputs a second each fuzz target runs, alone on one processor, from a fixed
# start: a copy of a given corpus, a fixed mutation seed, the target's own options from fuzz/, the
# sanitizer settings of scripts/fuzz.sh. Prints one line per target: inputs per second of
# processor time (the figure that holds on a busy machine) and of wall time. Run scripts/fuzz.sh
# first (FUZZ_SECONDS=1 will do): it builds the targets and writes the seed corpus.
#
# Before each target, fuzz_nothing (a target that does nothing, with the game library's counters)
# runs on the same processor and corpus for FUZZ_YARDSTICK_SECONDS (default 3, 0 for none): its
# inputs per processor-second, and the target's share of them, are the last two columns. This
# machine's speed can change by half within a minute, and the share changes far less with it.
#
#   FUZZ_BUILD_DIR  build folder made by scripts/fuzz.sh (default build/fuzz)
#   FUZZ_SECONDS    seconds per target (default 20)
#   FUZZ_CPU        the processor to run on (default 0)
#   FUZZ_CORPUS     folder with one sub-folder of inputs per target to start from (default: the
#                   seed corpus, <build>/seeds)
#   FUZZ_YARDSTICK  the do-nothing binary (default <build>/bin/fuzz_nothing): another build's, to
#                   hold the yardstick still while the targets' instrumentation changes
#   arguments       names of the targets (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build/fuzz}"
seconds="${FUZZ_SECONDS:-20}"
cpu="${FUZZ_CPU:-0}"
start="${FUZZ_CORPUS:-$build/seeds}"
yardstick_seconds="${FUZZ_YARDSTICK_SECONDS:-3}"

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build/fuzz-targets.txt")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

yardstick="${FUZZ_YARDSTICK:-$build/bin/fuzz_nothing}"
if [ "$yardstick_seconds" != 0 ] && [ -z "${FUZZ_YARDSTICK:-}" ] && [ ! -x "$yardstick" ] && [ -f "$build/build.ninja" ]; then
  cmake --build "$build" --target fuzz_nothing >/dev/null
fi
[ -x "$yardstick" ] || yardstick_seconds=0

# Inputs per processor-second of a run whose libFuzzer log and `time` output are given.
per_cpu_second() {
  local runs
  runs=$(grep -a -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$1" | grep -oE '[0-9]+$')
  awk -v runs="$runs" '{ printf "%.0f", runs / ($1 + $2) }' "$2"
}

failed=0
TIMEFORMAT='%U %S'
printf '%-26s %12s %12s %10s %12s %8s\n' target 'inputs/cpu-s' 'inputs/s' runs 'nothing/cpu-s' share
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  [ -d "$start/$target" ] && cp -r "$start/$target/." "$corpus/"
  nothing=""
  if [ "$yardstick_seconds" != 0 ]; then
    mkdir -p "$work/nothing"
    cp -r "$corpus/." "$work/nothing/"
    { time taskset -c "$cpu" "$yardstick" -seed=1 -max_total_time="$yardstick_seconds" -print_final_stats=1 \
        "$work/nothing" >"$work/nothing.log" 2>&1; } 2>"$work/nothing.time"
    nothing=$(per_cpu_second "$work/nothing.log" "$work/nothing.time")
    rm -rf "$work/nothing"
  fi
  args=()
  [ -f "fuzz/$target.dict" ] && args+=(-dict="fuzz/$target.dict")
  [ -f "fuzz/$target.options" ] && mapfile -t -O "${#args[@]}" args < <(grep -v -e '^#' -e '^$' "fuzz/$target.options")
  lsan=""
  [ -f "fuzz/$target.lsan" ] && lsan="suppressions=fuzz/$target.lsan"
  log="$work/$target.log"
  if ! { time LSAN_OPTIONS="$lsan" taskset -c "$cpu" "$build/bin/$target" -seed=1 -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target-" "${args[@]}" "$corpus" \
      >"$log" 2>&1; } 2>"$work/$target.time"; then
    mkdir -p build/fuzz-speed-failed
    cp "$log" build/fuzz-speed-failed/
    echo "$target FAILED (log: build/fuzz-speed-failed/$target.log)"
    failed=1
    continue
  fi
  runs=$(grep -a -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  wall=$(grep -a -m1 -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  speed=$(per_cpu_second "$log" "$work/$target.time")
  share=""
  [ -n "$nothing" ] && share=$(awk -v a="$speed" -v b="$nothing" 'BEGIN { printf "%.1f%%", 100 * a / b }')
  printf '%-26s %12s %12s %10s %12s %8s\n' "$target" "$speed" "$wall" "$runs" "$nothing" "$share"
done
exit "$failed"
