#!/usr/bin/env bash
# Builds the fuzzing harnesses with clang in build/fuzz and runs each of them
# (or the named ones: fuzz_<reader> or <reader>) for the given seconds, as
# many at once as there are processors. Each run starts from the harness's
# seed corpus and kept regressions and grows its own corpus in
# build/fuzz/corpus/<harness>; findings are saved in build/fuzz/findings/.
# Exits non-zero when a harness finds a fault.
#
#   tools/fuzz.sh [seconds] [harness...]
#
# Environment: PELMARET_FUZZ_JOBS (parallel runs, default nproc),
# PELMARET_FUZZ_ARGS (more libFuzzer options, e.g. -max_len=65536).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
jobs=${PELMARET_FUZZ_JOBS:-$(nproc)}
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DPELMARET_FUZZ=ON -DPELMARET_WERROR=OFF >/dev/null

# Harness lines: "<program> <seed corpus> <regressions>".
mapfile -t lines < "$build/fuzz/harnesses.txt"
selected=()
for line in "${lines[@]}"; do
  name=${line%% *}
  if [ $# -eq 0 ]; then
    selected+=("$line")
  else
    for want in "$@"; do
      if [ "$want" = "$name" ] || [ "fuzz_$want" = "$name" ]; then selected+=("$line"); fi
    done
  fi
done
if [ ${#selected[@]} -eq 0 ]; then
  echo "fuzz.sh: no harness matches: $*" >&2
  exit 2
fi
targets=()
for line in "${selected[@]}"; do targets+=("${line%% *}"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

logs="$build/logs"
mkdir -p "$logs"
run_one() {
  local name=$1 seeds=$2 regressions=$3
  local corpus="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus" "$seeds")
  [ -d "$regressions" ] && dirs+=("$regressions")
  # The harness checks its reader's own allocation budget; these limits only
  # catch what escapes it. -timeout catches a loop without progress; it is
  # generous because a picture of up to the pixel limit from a few bytes
  # takes seconds in this instrumented build on a busy machine.
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$findings/" ${PELMARET_FUZZ_ARGS:-} "${dirs[@]}" \
    >"$logs/$name.log" 2>&1
}

declare -A pids=()
failed=0
report() {
  local name=$1 status=$2 log="$logs/$1.log"
  local last runs rate
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    printf '%-28s ok       executions %-10s %-10s %s\n' "$name" "${runs:-?}" "${rate:-?}/s" "$(echo "$last" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9A-Za-z]+' || true)"
  else
    failed=1
    printf '%-28s FINDING  (log %s)\n' "$name" "$log"
    grep -E 'ERROR|fuzz harness:|SUMMARY|Test unit written to' "$log" | head -n 8 | sed 's/^/    /'
  fi
}
for line in "${selected[@]}"; do
  read -r name seeds regressions <<<"$line"
  while [ ${#pids[@]} -ge "$jobs" ]; do
    wait -n || true
    for n in "${!pids[@]}"; do
      if ! kill -0 "${pids[$n]}" 2>/dev/null; then
        status=0; wait "${pids[$n]}" || status=$?
        report "$n" "$status"; unset "pids[$n]"
      fi
    done
  done
  run_one "$name" "$seeds" "$regressions" &
  pids[$name]=$!
done
for n in "${!pids[@]}"; do
  status=0; wait "${pids[$n]}" || status=$?
  report "$n" "$status"
done
if [ $failed -ne 0 ]; then
  echo "fuzz.sh: findings saved under $build/findings/; keep each as a regression case in <module>/tests/fuzz/regressions/<reader>/ once fixed" >&2
  exit 1
fi
