#!/usr/bin/python3
"""Makes the Cooler fixtures of the reader's tests with Debian's python3-cooler and h5py.

Real data come from /work/shared/data/cooler-examples (the Cooler library's own example files):
  gm12878.mcool        GM12878 read pairs (hg19, 100,000 pairs) binned at 100 kb and coarsened to 200 kb, 500 kb
                       and 1 Mb, ICE-balanced ("weight"), plus an "sweight" column (weight times a smooth factor)
  gm12878.2000kb.cool  the real 2 Mb GM12878 matrix, copied unchanged (format 2, chrM, no weights, no "sum")
Toy data, random but seeded:
  nochr.mcool          one resolution (5 kb), chromosome names without "chr" and a "_random" contig, real-valued
                       counts, weights with NaN
  square.cool          square (not symmetric) storage, integer counts, a "weight" column
  layouts.cool         square.cool with its pixel columns stored in other ways than Cooler's own: bin2_id with a
                       Fletcher-32 checksum filter, count as uncompressed 32-bit reals
  not_cooler.h5        an HDF5 file that is not a cooler
  damaged.cool         square.cool with its pixels' count table cut to half its length
  nnz_below_1e8.cool,  a tiny cooler without "sum" whose info "nnz" claims 99,999,999 or 100,000,000 pixels
  nnz_1e8.cool         (the two sides of the depth estimate's threshold)
  yeast.100kb.cool     the yeast example map (10 kb) coarsened to 100 kb and balanced: a genome of no known
                       assembly, chromosomes chrI … chrXVI (chrX its tenth), chrMito and chr2-micron
Run from anywhere: python3 make_fixtures.py
"""
import gzip
import os
import shutil
import subprocess
import tempfile

import cooler
import h5py
import numpy as np
import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = "/work/shared/data/cooler-examples"
PAIRS = os.path.join(EXAMPLES, "hg19.GM12878-MboI.pairs.subsample.sorted.txt.gz")
BINS_BED = os.path.join(EXAMPLES, "hg19.bins.2000kb.bed.gz")
RESOLUTIONS = [100000, 200000, 500000, 1000000]


def chrom_sizes_from_bed(path):
    sizes = {}
    with gzip.open(path, "rt") as bed:
        for line in bed:
            chrom, _, end = line.split()[:3]
            sizes[chrom] = max(sizes.get(chrom, 0), int(end))
    return sizes


def add_sweight(uri):
    """CNV-style weights: the ICE weight times a smooth positive factor, NaN where the weight is NaN."""
    path, group = uri.split("::")
    with h5py.File(path, "r+") as f:
        bins = f[group]["bins"]
        weight = bins["weight"][:]
        factor = 1.0 + 0.5 * np.sin(np.arange(len(weight)) / 7.0)
        bins.create_dataset("sweight", data=weight * factor, compression="gzip")


def make_gm12878_mcool(tmp):
    sizes_path = os.path.join(tmp, "hg19.sizes")
    with open(sizes_path, "w") as out:
        for chrom, size in chrom_sizes_from_bed(BINS_BED).items():
            out.write(f"{chrom}\t{size}\n")
    base = os.path.join(tmp, "base.cool")
    subprocess.run(["cooler", "cload", "pairs", "-c1", "1", "-p1", "2", "-c2", "4", "-p2", "5",
                    f"{sizes_path}:{RESOLUTIONS[0]}", PAIRS, base], check=True)
    target = os.path.join(HERE, "gm12878.mcool")
    if os.path.exists(target):
        os.remove(target)
    # Sparse 100 kb bins need a lower nonzero-count filter to keep some weights; whether the balancer
    # converges does not matter to a reader test, the stored weights are what the files carry.
    subprocess.run(["cooler", "zoomify", "--balance", "--balance-args", "--min-nnz 3 --mad-max 0",
                    "-r", ",".join(map(str, RESOLUTIONS)), "-o", target, base], check=True)
    for res in RESOLUTIONS:
        add_sweight(f"{target}::resolutions/{res}")


def random_pixels(rng, n_bins, symmetric, real_valued):
    rows, cols = np.meshgrid(np.arange(n_bins), np.arange(n_bins), indexing="ij")
    keep = rng.random((n_bins, n_bins)) < 0.6
    if symmetric:
        keep &= rows <= cols
    counts = rng.gamma(2.0, 3.0, keep.sum()) if real_valued else rng.integers(1, 50, keep.sum())
    return pd.DataFrame({"bin1_id": rows[keep], "bin2_id": cols[keep], "count": counts})


def make_toy(uri, chromsizes, binsize, symmetric, real_valued, seed):
    rng = np.random.default_rng(seed)
    chroms = pd.Series(chromsizes)
    bins = cooler.binnify(chroms, binsize)
    pixels = random_pixels(rng, len(bins), symmetric, real_valued)
    path = uri.split("::")[0]
    if os.path.exists(path):
        os.remove(path)
    cooler.create_cooler(uri, bins, pixels, symmetric_upper=symmetric,
                         dtypes={"count": np.float64 if real_valued else np.int32})
    weight = rng.uniform(0.5, 2.0, len(bins))
    weight[rng.random(len(bins)) < 0.1] = np.nan
    group = uri.split("::")[1] if "::" in uri else "/"
    with h5py.File(path, "r+") as f:
        f[group]["bins"].create_dataset("weight", data=weight)


def make_not_cooler():
    with h5py.File(os.path.join(HERE, "not_cooler.h5"), "w") as f:
        f.create_group("data").create_dataset("values", data=np.arange(10))


def make_layouts():
    target = os.path.join(HERE, "layouts.cool")
    shutil.copyfile(os.path.join(HERE, "square.cool"), target)
    with h5py.File(target, "r+") as f:
        pixels = f["pixels"]
        bin2, count = pixels["bin2_id"][:], pixels["count"][:]
        del pixels["bin2_id"], pixels["count"]
        pixels.create_dataset("bin2_id", data=bin2, chunks=(100,), fletcher32=True, compression="gzip")
        pixels.create_dataset("count", data=count.astype(np.float32), chunks=(64,))


def make_damaged():
    target = os.path.join(HERE, "damaged.cool")
    shutil.copyfile(os.path.join(HERE, "square.cool"), target)
    with h5py.File(target, "r+") as f:
        count = f["pixels/count"]
        count.resize((len(count) // 2,))


def make_claimed_nnz(name, nnz):
    uri = os.path.join(HERE, name)
    make_toy(uri, {"chr1": 4000}, 1000, True, False, 3)
    with h5py.File(uri, "r+") as f:
        del f.attrs["sum"]
        f.attrs["nnz"] = nnz


def make_yeast():
    target = os.path.join(HERE, "yeast.100kb.cool")
    cooler.coarsen_cooler(os.path.join(EXAMPLES, "yeast.10kb.cool"), target, factor=10, chunksize=10000000)
    cooler.balance_cooler(cooler.Cooler(target), store=True)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        make_gm12878_mcool(tmp)
    shutil.copyfile(os.path.join(EXAMPLES, "hg19.GM12878-MboI.matrix.2000kb.cool"),
                    os.path.join(HERE, "gm12878.2000kb.cool"))
    nochr = {"1": 120000, "2": 52500, "X": 60000, "Y": 25000, "MT": 16569, "1_random": 7000}
    make_toy(os.path.join(HERE, "nochr.mcool") + "::resolutions/5000", nochr, 5000, True, True, 7)
    with h5py.File(os.path.join(HERE, "nochr.mcool"), "r+") as f:
        f.attrs["format"] = "HDF5::MCOOL"
        f.attrs["format-version"] = 2
    make_toy(os.path.join(HERE, "square.cool"), {"chr1": 30000, "chr2": 20000}, 2000, False, False, 11)
    make_layouts()
    make_not_cooler()
    make_damaged()
    make_claimed_nnz("nnz_below_1e8.cool", 99999999)
    make_claimed_nnz("nnz_1e8.cool", 100000000)
    make_yeast()


if __name__ == "__main__":
    main()
