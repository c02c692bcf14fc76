#!/usr/bin/env bash
# Runs the tests of an existing build again and again on two cores kept busy by three other
# processes, as a loaded CI machine runs them, and counts the runs that failed: a test that reads
# a window's state without waiting for it fails here first.
#   scripts/load-test.sh [RUNS] [REGEX] [PRESET] [CORES]
#   RUNS    how many runs of the tests (default 10)
#   REGEX   ctest -R of the tests to run (default: every test but the long ones)
#   PRESET  the build to test (default ci; build it first with scripts/test.sh)
#   CORES   the two cores, as taskset takes them (default 0,1)
# Each run's output is kept in build/<preset>/load-test/run-N.log; the exit code is the number of
# failed runs (0 when every run passed).
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-10}"
regex="${2:-}"
preset="${3:-ci}"
cores="${4:-0,1}"
logs="build/$preset/load-test"
mkdir -p "$logs"

busy=()
stop_busy() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_busy EXIT
for _ in 1 2 3; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done

selection=(-LE long)
[ -n "$regex" ] && selection+=(-R "$regex")
failed=0
for run in $(seq 1 "$runs"); do
  log="$logs/run-$run.log"
  if QT_QPA_PLATFORM=offscreen taskset -c "$cores" ctest --preset "$preset" -j 4 "${selection[@]}" \
    >"$log" 2>&1; then
    echo "run $run: passed"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED ($log)"
    grep -E '\*\*\*(Failed|Timeout|Exception)' "$log" || true
  fi
done
echo "$failed of $runs runs failed"
exit "$failed"
