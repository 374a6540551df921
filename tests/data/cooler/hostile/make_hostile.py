#!/usr/bin/python3
"""Makes the hostile Cooler files of the reader's tests: each is a small valid cooler (made with Debian's
python3-cooler) broken in one way with h5py, the way a damaged or crafted file arrives.

  base.cool                 the valid cooler: chr1 20 kb and chr2 12 kb at 1 kb bins, symmetric-upper
  bin_size_half/nan/huge    bin-size 0.5, NaN or 1e30
  bin_size_real.cool        bin-size 1000.0, a whole number stored as a real: read like base.cool
  twin.cool                 valid, laid out like base.cool with other pixels: a second file of one shape
  chrom_length_huge.cool    chr1 claims 2^63 - 1 bp
  chrom_offset_short.cool   chrom_offset gives chr1 6 of its 20 bins
  duplicate_chroms.cool     both chromosomes are named chr1
  row_too_long.cool         bin1_offset gives row 0 more pixels than there are bins
  many_pixels.cool          a plausible row index claiming 2^30 pixels whose columns were never written
  many_bins.cool            chr1 of 2^40 bp at 1 bp bins, a bins table never written
  float_bin_ids.cool        bin2_id stored as reals
  unsorted.cool             two bin2_id values of row 2 swapped
  lower_triangle.cool       row 3 holds the pixel (3, 2) although the storage is symmetric-upper
  past_last_bin.cool        the last pixel's bin2_id lies past the last bin
  levels.mcool              resolution groups "1000" (good), "abc", "00", "5000.0", "2000" (variable-size
                            bins) and "3000" (holding 4 kb bins)
  no_level.mcool            only the groups "abc" and "2000" (variable-size bins)
golden.json holds what python3-cooler reads from bin_size_real.cool.
Run from anywhere: /usr/bin/python3 make_hostile.py
"""
import json
import os
import shutil

import cooler
import h5py
import numpy as np
import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def make_base(target, chromsizes, binsize, pixels_per_row=6, seed=5):
    rng = np.random.default_rng(seed)
    bins = cooler.binnify(pd.Series(chromsizes), binsize)
    n = len(bins)
    rows, cols = [], []
    for i in range(n):
        picked = np.unique(rng.integers(i, n, pixels_per_row))
        rows += [i] * len(picked)
        cols += list(picked)
    pixels = pd.DataFrame({"bin1_id": rows, "bin2_id": cols, "count": rng.integers(1, 40, len(rows))})
    if os.path.exists(target):
        os.remove(target)
    cooler.create_cooler(target, bins, pixels, symmetric_upper=True)


def variant(name, change):
    shutil.copyfile(path("base.cool"), path(name))
    with h5py.File(path(name), "r+") as f:
        change(f)


def replace(group, name, data, **options):
    del group[name]
    group.create_dataset(name, data=data, **options)


def set_attr(key, value):
    return lambda f: f.attrs.__setitem__(key, value)


def make_damaged_tables():
    variant("bin_size_half.cool", set_attr("bin-size", 0.5))
    variant("bin_size_nan.cool", set_attr("bin-size", float("nan")))
    variant("bin_size_huge.cool", set_attr("bin-size", 1e30))
    variant("bin_size_real.cool", set_attr("bin-size", 1000.0))

    def huge_length(f):
        length = f["chroms/length"][:].astype(np.int64)
        length[0] = 2**63 - 1
        replace(f["chroms"], "length", length)

    variant("chrom_length_huge.cool", huge_length)
    variant("chrom_offset_short.cool",
            lambda f: replace(f["indexes"], "chrom_offset", np.array([0, 6, 32], dtype=np.int64)))
    variant("duplicate_chroms.cool",
            lambda f: replace(f["chroms"], "name", np.array([b"chr1", b"chr1"], dtype="S32")))

    def long_row(f):
        offsets = f["indexes/bin1_offset"][:]
        offsets[1:] = np.maximum(offsets[1:], 33)
        replace(f["indexes"], "bin1_offset", offsets)

    variant("row_too_long.cool", long_row)
    variant("float_bin_ids.cool",
            lambda f: replace(f["pixels"], "bin2_id", f["pixels/bin2_id"][:].astype(np.float64)))

    def edit_bin2(edit):
        def change(f):
            offsets = f["indexes/bin1_offset"][:]
            bin2 = f["pixels/bin2_id"][:]
            edit(offsets, bin2)
            replace(f["pixels"], "bin2_id", bin2)
        return change

    def swap_row_2(offsets, bin2):
        lo = offsets[2]
        assert offsets[3] - lo >= 2
        bin2[lo], bin2[lo + 1] = bin2[lo + 1], bin2[lo]

    def below_diagonal(offsets, bin2):
        bin2[offsets[3]] = 2

    def past_last_bin(offsets, bin2):
        bin2[-1] = 37

    variant("unsorted.cool", edit_bin2(swap_row_2))
    variant("lower_triangle.cool", edit_bin2(below_diagonal))
    variant("past_last_bin.cool", edit_bin2(past_last_bin))


def repack(name):
    """Copies a file into a fresh one, leaving behind the space of the datasets replaced."""
    packed = path(name + ".packed")
    with h5py.File(path(name), "r") as src, h5py.File(packed, "w") as out:
        out.attrs.update(src.attrs)
        for key in src:
            src.copy(src[key], out)
    os.replace(packed, path(name))


def make_huge_claims():
    # 2^15 one-base bins, each row claiming all of them: 2^30 pixels, none written.
    nbins = 2**15
    make_base(path("many_pixels.cool"), {"chr1": nbins}, 1, pixels_per_row=1)
    with h5py.File(path("many_pixels.cool"), "r+") as f:
        replace(f["indexes"], "bin1_offset", np.arange(nbins + 1, dtype=np.int64) * nbins,
                compression="gzip")
        for column, dtype in (("bin1_id", np.int64), ("bin2_id", np.int64), ("count", np.int32)):
            del f["pixels"][column]
            f["pixels"].create_dataset(column, shape=(nbins * nbins,), dtype=dtype, chunks=(2**16,),
                                       compression="gzip")
    make_base(path("many_bins.cool"), {"chr1": 4}, 1, pixels_per_row=1)
    with h5py.File(path("many_bins.cool"), "r+") as f:
        replace(f["chroms"], "length", np.array([2**40], dtype=np.int64))
        replace(f["indexes"], "chrom_offset", np.array([0, 2**40], dtype=np.int64))
        for column in ("chrom", "start", "end"):
            del f["bins"][column]
            f["bins"].create_dataset(column, shape=(2**40,), dtype=np.int64, chunks=(2**16,),
                                     compression="gzip")
        del f["indexes"]["bin1_offset"]
        f["indexes"].create_dataset("bin1_offset", shape=(2**40 + 1,), dtype=np.int64, chunks=(2**16,),
                                    compression="gzip")
    repack("many_pixels.cool")
    repack("many_bins.cool")


def make_mcool(name, levels):
    target = path(name)
    if os.path.exists(target):
        os.remove(target)
    with h5py.File(path("base.cool"), "r") as base, h5py.File(target, "w") as out:
        out.attrs["format"] = "HDF5::MCOOL"
        resolutions = out.create_group("resolutions")
        for level, attrs in levels.items():
            base.copy(base["/"], resolutions, name=level)
            for key, value in attrs.items():
                resolutions[level].attrs[key] = value


def make_levels():
    variable = {"bin-type": "variable", "bin-size": "null"}
    make_mcool("levels.mcool", {"1000": {}, "abc": {}, "00": {}, "5000.0": {}, "2000": variable,
                                "3000": {"bin-size": 4000}})
    make_mcool("no_level.mcool", {"abc": {}, "2000": variable})


def make_golden():
    clr = cooler.Cooler(path("bin_size_real.cool"))
    matrix = clr.matrix(balance=False).fetch("chr1:2,500-9,000", "chr2")
    golden = {"bin_size_real": {"region1": "chr1:2,500-9,000", "region2": "chr2",
                                "matrix": matrix.astype(float).tolist(),
                                "sum": float(clr.pixels()[:]["count"].sum())}}
    with open(path("golden.json"), "w") as out:
        json.dump(golden, out, indent=1)


def main():
    make_base(path("base.cool"), {"chr1": 20000, "chr2": 12000}, 1000)
    make_base(path("twin.cool"), {"chr1": 20000, "chr2": 12000}, 1000, seed=6)
    make_damaged_tables()
    make_huge_claims()
    make_levels()
    make_golden()


if __name__ == "__main__":
    main()
