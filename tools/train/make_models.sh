#!/usr/bin/env bash
# Retrains every model under models/ from scratch with fixed seeds: simulated maps, windows exported by the
# engines' own code, the SV networks of each depth band and the 81 loop classifiers. Prints how long it took.
# Expects export_windows and run_callers built in $BUILD_DIR (make models does both).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/../../build}"
export TRAIN_WORK="${TRAIN_WORK:-$BUILD_DIR/train}"
py() { nice -n 10 /usr/bin/python3 "$@"; }
started=$(date +%s)
mkdir -p "$TRAIN_WORK"
rm -rf "$here/../../models/corvex" "$here/../../models/crestova"

cd "$here"
py sv_data.py "$TRAIN_WORK/sv_10kb.npz" --seed 1 --genomes 10 --draws 2 --resolutions 10000
py sv_data.py "$TRAIN_WORK/sv_50kb.npz" --seed 2 --genomes 10 --draws 2 --resolutions 50000
py sv_data.py "$TRAIN_WORK/sv_near.npz" --seed 3 --genomes 6 --draws 1 --resolutions 10000,50000 \
  --near-breakpoints 12
sv_sets=("$TRAIN_WORK/sv_10kb.npz" "$TRAIN_WORK/sv_50kb.npz" "$TRAIN_WORK/sv_near.npz")
py train_sv.py "${sv_sets[@]}" --tag sim1 --seed 1 --epochs 3 --tune-epochs 1
# A second round on the windows the first networks wrongly voted for, scanned as call_sv scans a region.
py hard_negatives.py "$TRAIN_WORK/sv_hard.npz" --seed 4 --genomes 4
py train_sv.py "${sv_sets[@]}" "$TRAIN_WORK/sv_hard.npz" --tag sim1 --seed 2 --tune-epochs 1 --refine
py train_loops.py --seed 7
"$BUILD_DIR/tools/run_callers" networks "$here"/../../models/corvex/*/CNN-weights.*.h5 > /dev/null
echo "Models retrained in $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s."
