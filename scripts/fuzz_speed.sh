#!/usr/bin/env bash
# Measures how many inputs a second each fuzz target runs, alone on one processor, from a fixed
# start: a copy of a given corpus, a fixed mutation seed, the target's own options from fuzz/, the
# sanitizer settings of scripts/fuzz.sh. Prints one line per target: inputs per second of
# processor time (the figure that holds on a busy machine) and of wall time. Run scripts/fuzz.sh
# first (FUZZ_SECONDS=1 will do): it builds the targets and writes the seed corpus.
#
#   FUZZ_BUILD_DIR  build folder made by scripts/fuzz.sh (default build/fuzz)
#   FUZZ_SECONDS    seconds per target (default 20)
#   FUZZ_CPU        the processor to run on (default 0)
#   FUZZ_CORPUS     folder with one sub-folder of inputs per target to start from (default: the
#                   seed corpus, <build>/seeds)
#   arguments       names of the targets (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build/fuzz}"
seconds="${FUZZ_SECONDS:-20}"
cpu="${FUZZ_CPU:-0}"
start="${FUZZ_CORPUS:-$build/seeds}"

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build/fuzz-targets.txt")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
TIMEFORMAT='%U %S'
printf '%-26s %12s %12s %10s\n' target 'inputs/cpu-s' 'inputs/s' runs
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  [ -d "$start/$target" ] && cp -r "$start/$target/." "$corpus/"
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
  awk -v t="$target" -v runs="$runs" -v wall="$wall" '{ printf "%-26s %12.0f %12s %10s\n", t, runs / ($1 + $2), wall, runs }' \
    "$work/$target.time"
done
exit "$failed"
