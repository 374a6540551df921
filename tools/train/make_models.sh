#!/usr/bin/env bash
# Retrains every model under models/ from scratch with fixed seeds: simulated maps, windows exported by the
# engines' own code, the SV networks of each depth band and the 81 loop classifiers. Prints how long it took.
# Expects export_windows and run_callers built in $BUILD_DIR (make models does both).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/../../build}"
export TRAIN_WORK="${TRAIN_WORK:-$BUILD_DIR/train}"
py() { nice -n 10 /usr/bin/python3 "$@"; }
trap 'kill $(jobs -p) 2> /dev/null || true' EXIT  # a failed step stops the ones running beside it
started=$(date +%s)
pids=()
mkdir -p "$TRAIN_WORK"
rm -rf "$here/../../models/corvex" "$here/../../models/crestova"

cd "$here"
# Every step runs on one thread with its own seeds, so independent steps share the two cores.
# The 10-kb loop classifiers are trained again, on the worlds of worlds.py and on maps rebuilt around a junction
# as Reconstruction mode rebuilds them (loops across the junction), taught only the loops a classifier-free test
# finds (README, "Loop classifiers on maps rebuilt around a junction"); two runs share the depths of the ladder.
world_loops() {
  py train_loops.py --seed 8 --world --maps 6 --bins 1000 --junction-maps 20 --junction-bins 400 --resolutions 10000 \
    --visible-only --positive-weight 1 --first-maps 4 --first-below 500e6 --depth-streams --share "$1"
}
loop_classifiers() {
  py train_loops.py --seed 7 || return 1
  world_loops 0/2 & local half=$!
  world_loops 1/2 || { kill "$half"; return 1; }
  wait "$half"
}
loop_classifiers > "$TRAIN_WORK/loops.log" 2>&1 & loops=$!
py sv_data.py "$TRAIN_WORK/sv_10kb.npz" --seed 1 --genomes 10 --draws 2 --resolutions 10000 & sv_10kb=$!
py sv_data.py "$TRAIN_WORK/sv_50kb.npz" --seed 2 --genomes 10 --draws 2 --resolutions 50000
wait "$sv_10kb"
py sv_data.py "$TRAIN_WORK/sv_near.npz" --seed 3 --genomes 6 --draws 1 --resolutions 10000,50000 \
  --near-breakpoints 12 & sv_near=$!
py sv_data.py "$TRAIN_WORK/sv_crowded.npz" --seed 5 --genomes 12 --draws 1 --resolutions 10000,50000 --crowded
wait "$sv_near"
sv_sets=("$TRAIN_WORK/sv_10kb.npz" "$TRAIN_WORK/sv_50kb.npz" "$TRAIN_WORK/sv_near.npz" "$TRAIN_WORK/sv_crowded.npz")
py train_sv.py "${sv_sets[@]}" --tag sim1 --seed 1 --epochs 3 --tune-epochs 1
# Rounds 2 and 3 tune on the windows the networks so far wrongly vote for, found in fresh genomes scanned as
# call_sv scans a region.
hard_sets=()
for round in 2 3; do
  py hard_negatives.py "$TRAIN_WORK/sv_hard$round.npz" --seed $((2 * round)) --genomes 4
  hard_sets+=("$TRAIN_WORK/sv_hard$round.npz")
  py train_sv.py "${sv_sets[@]}" "${hard_sets[@]}" --tag sim1 --seed "$round" --tune-epochs 1 --refine
done
wait "$loops" || { cat "$TRAIN_WORK/loops.log"; exit 1; }
cat "$TRAIN_WORK/loops.log"
# The SV networks are tuned further on the worlds of worlds.py: window sets of diploid genomes (heterozygous
# and homozygous events, balanced and unbalanced translocations, copy-number gains) at the depths of
# WORLD_BANDS.
for part in 1 2; do
  for res in 10000 50000; do
    py sv_data.py "$TRAIN_WORK/world_${res}_$part.npz" --seed $((20 + part)) --genomes 10 --resolutions $res \
      --world --near-breakpoints 8 & pids+=($!)
  done
  wait "${pids[@]}"
  pids=()
done
world_sets=("$TRAIN_WORK"/world_10000_{1,2}.npz "$TRAIN_WORK"/world_50000_{1,2}.npz)
tuning_sets=("${world_sets[@]}" "${sv_sets[@]}")  # the world rounds keep the first simulator's windows
# Rounds 4-6: the windows the networks so far wrongly vote for, in one whole box a user would drag on every
# chromosome of fresh world genomes, become negatives; every band is tuned on the world windows, the first
# simulator's windows (without them the networks forgot tandem duplications and shallow maps) and all
# negatives so far. Round 7 tunes once more with every mined window weighing three ordinary negatives: after
# round 6 the networks still voted for windows of normal genomes, and further rounds of the same kind did not
# lower that (README, "Worlds").
box_sets=()
for round in 1 2 3; do
  for res in 10000 50000; do  # a box of 2 Mb at 10 kb, 5 Mb at 50 kb
    py hard_negatives.py "$TRAIN_WORK/world_box_${res}_$round.npz" --seed $((40 + round)) --genomes 3 \
      --resolutions $res --world --box-bins $((res == 10000 ? 100 : 50)) --per-map 3000 & pids+=($!)
    box_sets+=("$TRAIN_WORK/world_box_${res}_$round.npz")
  done
  wait "${pids[@]}"
  pids=()
  py train_sv.py "${tuning_sets[@]}" "${box_sets[@]}" --tag sim1 --seed $((6 + round)) --tune-epochs 1 --refine
done
py train_sv.py "${tuning_sets[@]}" --hard "${box_sets[@]}" --hard-weight 3 --tag sim1 --seed 10 --tune-epochs 1 \
  --refine
"$BUILD_DIR/tools/run_callers" networks "$here"/../../models/corvex/*/CNN-weights.*.h5 > /dev/null
echo "Models retrained in $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s."
