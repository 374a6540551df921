#!/usr/bin/python3
"""Writes res_names.txt: the expected name of every bin size from 1 to 20 Mb in steps of 5 kb, each step a
line "<bin size> <name>". Whole megabases are "<n>mb"; every other size is Python's round(size / 1e6, 1),
the nearest tenth of the stored double with ties to even, followed by "mb"."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(HERE, "res_names.txt"), "w") as out:
    for res in range(1_000_000, 20_000_001, 5_000):
        name = f"{res // 1_000_000}mb" if res % 1_000_000 == 0 else f"{round(res / 1e6, 1)}mb"
        out.write(f"{res} {name}\n")
