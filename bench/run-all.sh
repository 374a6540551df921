#!/usr/bin/env bash
# Runs every benchmark of the project, each beside its reference where it has one.
# Usage: bench/run-all.sh BUILD_DIR
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
run() { echo; echo "== $*"; "$@" || echo "(failed: $*)"; }

run "$build/bench/annotation_bench"
run "$build/bench/numeric_bench"
run /usr/bin/python3 "$here/numeric_reference.py"
[ -f "$build/loops_bench.cool" ] || /usr/bin/python3 "$here/../tools/simulate_loops.py" cool "$build/loops_bench.cool"
run "$build/bench/loops_bench" "$build/loops_bench.cool"
# Plotting: matplotlib's timings go to a file that plot_bench turns into ratios.
/usr/bin/python3 "$here/plot_reference.py" > "$build/plot_reference.json" || echo "(failed: plot_reference.py)"
run "$build/bench/plot_bench" "$build/plot_reference.json"
# The Cooler reader beside python3-cooler: the reference makes the data, times itself, then the reader.
run /usr/bin/python3 "$here/cooler_reference.py" "$build/bench-data"
run "$build/bench/cooler_bench" "$build/bench-data"
# The SV caller: network throughput beside Eigen's sgemm rate, then one call on a deep simulated map.
[ -f "$build/sv_bench_deep.cool" ] || /usr/bin/python3 "$here/../tools/simulate_hic.py" "$build/sv_bench_deep.cool" \
  --chromsizes chr1:20000000,chr2:20000000 --binsize 10000 --contacts 200000000 \
  --deletion chr1:8000000-8500000 --translocation chr1:12000000,chr2:6000000
run "$build/bench/sv_bench" "$build/sv_bench_deep.cool"
# Discovery figures: SvdCanvas::plot to PNG beside python3-cooler + matplotlib (per block and one read).
run /usr/bin/python3 "$here/discovery_reference.py" "$build/bench-data"
run "$build/bench/discovery_bench" "$build/bench-data"
# The Reconstruction figures from an empty model to both PNGs, beside python3-cooler + NumPy + matplotlib on the
# same simulated map.
/usr/bin/python3 "$here/reconstruction_reference.py" "$build/sv_bench_deep.cool" > "$build/reconstruction_reference.json" \
  || echo "(failed: reconstruction_reference.py)"
run "$build/bench/reconstruction_bench" "$build/sv_bench_deep.cool" "$build/reconstruction_reference.json"
# The Discovery window's latency on a deep map (1,000-bin views at 10 kb).
[ -f "$build/discovery_deep.mcool" ] || { /usr/bin/python3 "$here/../tools/simulate_hic.py" "$build/discovery_deep.cool" \
  --chromsizes chr1:20000000,chr2:20000000 --binsize 10000 --contacts 200000000 &&
  cooler zoomify -r 10000,20000,50000,100000,1000000 -o "$build/discovery_deep.mcool" "$build/discovery_deep.cool"; }
run "$build/bench/discovery_latency_bench" "$build/discovery_deep.mcool"
# The genome scan at three genome sizes (10 kb, D about 300M), call_sv's rate beside it, extrapolated to hg38.
for n in 2 4 8; do
  [ -f "$build/scan_genome_$n.mcool" ] || nice -n 19 /usr/bin/python3 "$here/make_scan_genome.py" \
    "$build/scan_genome_$n.mcool" --chromosomes "$n" --seed "$n"
done
run /usr/bin/python3 "$here/scan_bench.py" "$build" "$build/scan_genome_2.mcool" "$build/scan_genome_4.mcool" \
  "$build/scan_genome_8.mcool"
