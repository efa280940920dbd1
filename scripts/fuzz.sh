#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in build/fuzz and runs each one for a bounded time, several at once. Exits non-zero when a
# target finds a crash, a leak or a timeout; the input that did it is kept in build/fuzz/artifacts.
# Each target takes fuzz/<target>.dict, .options (libFuzzer flags) and .lsan when they are there
# (see fuzz/README.md).
#
#   FUZZ_SECONDS   seconds per target (default 30)
#   FUZZ_JOBS      targets run at the same time (default: number of processors)
#   FUZZ_BUILD_DIR build folder (default build/fuzz)
#   arguments      names of the targets to run (default: every target)
# Without clang the script says so and succeeds, so the test command still runs elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
jobs="${FUZZ_JOBS:-$(nproc)}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang is not installed; fuzz targets skipped"
  exit 0
fi

# Optimised with debug information, and without NDEBUG so that the asserts still check: at -O0
# the sanitized targets ran several times slower, and a fuzzer's worth is the inputs it tries.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DGAME_SANITIZE=ON -DGAME_FUZZ=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build/fuzz-targets.txt")
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
mkdir -p "$build/logs"
if ! cmake --build "$build" --target fuzz_seeds "${targets[@]}" >"$build/logs/build.log" 2>&1; then
  tail -n 60 "$build/logs/build.log"
  echo "fuzz: build failed (log: $build/logs/build.log)"
  exit 1
fi

mkdir -p "$build/artifacts" "$build/logs"
# A quarantine of 64 MB, the size ClusterFuzz's tooling sets for its fuzzing runs (the
# default is 256 MB): an input frees a few kilobytes, so it still holds what thousands of inputs
# freed, and in a run of seconds the default kept every allocation on a page never touched
# before, whose fault cost more than many of the targets' own work.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Small valid inputs of each format, read beside each target's own corpus (never written to).
rm -rf "$build/seeds"
if ! "$build/bin/fuzz_seeds" tools/data "$build/seeds" >"$build/logs/seeds.log" 2>&1; then
  cat "$build/logs/seeds.log"
  echo "fuzz: the seed corpus could not be written"
  exit 1
fi

run_one() {
  local target="$1"
  local corpus="$build/corpus/$target"
  local args=()
  local seeds=()
  mkdir -p "$corpus"
  [ -d "$build/seeds/$target" ] && seeds=("$build/seeds/$target")
  [ -f "fuzz/$target.dict" ] && args+=(-dict="fuzz/$target.dict")
  # A target's own libFuzzer flags, one a line (fuzz/<target>.options).
  [ -f "fuzz/$target.options" ] && mapfile -t -O "${#args[@]}" args < <(grep -v -e '^#' -e '^$' "fuzz/$target.options")
  # A target's known leaks of a library it drives (fuzz/<target>.lsan) are not ours to mend.
  local lsan=""
  [ -f "fuzz/$target.lsan" ] && lsan="suppressions=fuzz/$target.lsan"
  if LSAN_OPTIONS="$lsan" "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "${args[@]}" "$corpus" "${seeds[@]}" >"$build/logs/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -a -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$build/logs/$target.log" | grep -oE '[0-9]+$') runs, nothing found"
  else
    echo "fuzz: $target FAILED (log: $build/logs/$target.log)"
    tail -n 40 "$build/logs/$target.log"
    return 1
  fi
}

failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    sleep 1
  done
  run_one "$target" &
  pids+=($!)
  names+=("$target")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
  fi
done
exit "$failed"
