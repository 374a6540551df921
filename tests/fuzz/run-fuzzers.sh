#!/usr/bin/env bash
# Runs every libFuzzer target built in BUILD_DIR for SECONDS each, one at a time and at low priority (the
# machine is shared). Each starts from its saved corpus in tests/fuzz/corpus/<target>/ and grows a working
# corpus in BUILD_DIR/fuzz-corpus/<target>/; crashing inputs land in BUILD_DIR/fuzz-crashes/<target>/.
# One worker process (-fork=1) that outlives crashes, so one fault does not hide the others for the rest of the
# run. Keep a fixed crasher by copying it into tests/fuzz/corpus/<target>/, where `make test` replays it.
set -euo pipefail
build_dir=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(region resolution_name gtf gene_table classifier_model)

status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/fuzz-corpus/$target"
  crashes="$build_dir/fuzz-crashes/$target"
  mkdir -p "$corpus" "$crashes"
  log="$build_dir/fuzz-$target.log"
  echo "Fuzzing $target for $seconds s (log: $log)"
  nice -n 10 "$build_dir/tests/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -max_total_time="$seconds" \
    -max_len=4096 -artifact_prefix="$crashes/" "$corpus" "$here/corpus/$target" > "$log" 2>&1 || true
  grep -E "^#[0-9]+:" "$log" | tail -1 | sed 's/^/  last progress: /' || true
  if [ -n "$(ls -A "$crashes")" ]; then
    echo "  $target found faults: see $crashes"
    status=1
  fi
done
exit $status
