#!/usr/bin/env bash
# Builds the fuzz preset and runs every loader fuzz target for SECONDS over its seed corpus,
# at most FUZZ_JOBS (default: up to 4, no more than the cores) at once.
# New inputs go to build/fuzz/corpus/<target>, findings to build/fuzz/findings/<target>/;
# the seeds in fuzz/corpus/ are only read. Exits non-zero when any target finds something.
#
#   fuzz/run-all.sh 600              # ten minutes each
#   FUZZ_TARGETS="UiLayoutFuzz" fuzz/run-all.sh 60
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: fuzz/run-all.sh SECONDS}"
cores=$(nproc)
jobs="${FUZZ_JOBS:-$(( cores < 4 ? cores : 4 ))}"
targets=(${FUZZ_TARGETS:-SaveDecodeFuzz LangTableFuzz RemoteConfigFuzz AnimatorControllerFuzz UiLayoutFuzz ContentLoadFuzz})

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores" --target "${targets[@]}"

out=build/fuzz
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local target=$1
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  if "$out/fuzz/$target" "$out/corpus/$target" "fuzz/corpus/$target" \
       -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -print_final_stats=1 \
       -artifact_prefix="$out/findings/$target/" >"$out/findings/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/findings/$target.log" | grep -o '[0-9]*$') runs in ${seconds}s, nothing found"
  else
    echo "fuzz: $target FOUND something; see $out/findings/$target.log and $out/findings/$target/"
    tail -n 40 "$out/findings/$target.log"
    return 1
  fi
}

failed=0
running=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
