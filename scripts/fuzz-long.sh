#!/usr/bin/env bash
# Fuzzes one target for a while on a corpus that grows from run to run, and records the run.
# usage: fuzz-long.sh TARGET MINUTES [BUILD_DIR]    (TARGET as fuzz_rtf_import or rtf_import)
# Build the targets first:
#   CXX=clang++ CC=clang cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGORA_FUZZ=ON
#   ninja -C build/fuzz
# The growing corpus lives in BUILD_DIR/fuzz-runs/NAME/corpus (started from fuzz/corpus/NAME);
# crashes, slow units (over 10 s, when they are slow replayed alone too) and runs out of memory
# land in BUILD_DIR/fuzz-runs/NAME/faults,
# each to be mended and then copied into fuzz/corpus/NAME as a seed the smoke run replays.
# Each run adds a line to BUILD_DIR/fuzz-runs/runs.tsv: when it ended, the target, the minutes it ran,
# executions, coverage (edges), features, corpus size and faults found.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz-long.sh TARGET MINUTES [BUILD_DIR]}
minutes=${2:?usage: fuzz-long.sh TARGET MINUTES [BUILD_DIR]}
build=${3:-build/fuzz}
name=${target#fuzz_}
binary="$build/fuzz/fuzz_$name"
[ -x "$binary" ] || { echo "no fuzz target $binary: build with -DPAGORA_FUZZ=ON first" >&2; exit 2; }

runs="$build/fuzz-runs"
work="$runs/$name"
mkdir -p "$work/corpus" "$work/faults"
# The seeds join the corpus each time, so seeds added since the last run are fuzzed too.
[ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name"/. "$work/corpus"/
options=(-max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -max_len=65536
         -print_final_stats=1 -artifact_prefix="$work/faults/")
[ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
log="$work/last-run.log"
faults_before=$(find "$work/faults" -type f ! -name 'starved-*' | wc -l)
echo "== fuzz_$name for $minutes min on $(find "$work/corpus" -type f | wc -l) inputs"
# A fault stops the run. A timeout or slow unit is replayed alone first: on a machine busy
# with a build the fuzzer can be starved past the limit by an input that is not slow at all;
# such an input is kept aside as starved-* and the run goes on for the time that is left.
replays_alone() {
  timeout 60 "$binary" -timeout=10 -rss_limit_mb=2048 "$1" > "$log.replay" 2>&1
}
set_aside_starved() {
  local unit
  for unit in "$work"/faults/timeout-* "$work"/faults/slow-unit-*; do
    [ -f "$unit" ] && [ "$unit" -nt "$log.start" ] || continue
    if replays_alone "$unit"; then
      mv "$unit" "$work/faults/starved-$(basename "$unit")"
      echo "   $(basename "$unit") replays within the limit alone (starved by other work): set aside"
    fi
  done
}
status=0
started=$SECONDS
executions=0
: > "$log.all"
while :; do
  left=$((minutes * 60 - (SECONDS - started)))
  [ "$left" -ge 30 ] || break
  status=0
  touch "$log.start"
  "$binary" "${options[@]/#-max_total_time=*/-max_total_time=$left}" "$work/corpus" > "$log" 2>&1 || status=$?
  cat "$log" >> "$log.all"
  ran=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  executions=$((executions + ran))
  unit=$(grep -o "Test unit written to [^ ]*" "$log" | tail -1 | sed 's/Test unit written to //' || true)
  set_aside_starved
  [ "$status" -ne 0 ] || break
  # Stopped by a timeout that was only starvation: go on.
  if grep -q 'ERROR: libFuzzer: timeout' "$log" && [ -n "$unit" ] && [ ! -f "$unit" ] &&
     [ -f "$work/faults/starved-$(basename "$unit")" ]; then
    continue
  fi
  break
done
last=$(grep -E '^#[0-9]+' "$log.all" | tail -1 || true)
coverage=$(grep -o 'cov: [0-9]*' <<< "$last" | grep -o '[0-9]*' || echo 0)
features=$(grep -o 'ft: [0-9]*' <<< "$last" | grep -o '[0-9]*' || echo 0)
ran=$(awk -v s=$((SECONDS - started)) 'BEGIN { printf "%.1f", s / 60 }')
faults=$(( $(find "$work/faults" -type f ! -name 'starved-*' | wc -l) - faults_before ))
[ -f "$runs/runs.tsv" ] || printf 'ended\ttarget\tminutes\texecutions\tcoverage\tfeatures\tcorpus\tnew faults\n' > "$runs/runs.tsv"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "fuzz_$name" "$ran" "$executions" "$coverage" \
  "$features" "$(find "$work/corpus" -type f | wc -l)" "$faults" >> "$runs/runs.tsv"
echo "executions $executions, coverage $coverage, features $features, new faults $faults"
if [ "$status" -ne 0 ]; then
  grep -E 'ERROR|runtime error|SUMMARY|Test unit written|timeout' "$log" | head -n 20
  exit "$status"
fi
