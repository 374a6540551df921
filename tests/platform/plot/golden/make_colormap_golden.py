#!/usr/bin/env python3
"""Writes colormap_golden.txt: matplotlib's 256-level byte table for the palettes the figures use.

Run with Debian's python3-matplotlib: /usr/bin/python3 make_colormap_golden.py
Each line: palette name, level, #rrggbbaa.
"""
from pathlib import Path

from matplotlib.colors import LinearSegmentedColormap

PALETTES = {
    "interaction": ["#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"],
    "keywords": ["white", "green", "purple"],
}

lines = []
for name, colours in PALETTES.items():
    cmap = LinearSegmentedColormap.from_list(name, colours, N=256)
    table = cmap(range(256), bytes=True)
    for level, (r, g, b, a) in enumerate(table):
        lines.append(f"{name} {level} #{r:02x}{g:02x}{b:02x}{a:02x}")
Path(__file__).with_name("colormap_golden.txt").write_text("\n".join(lines) + "\n")
