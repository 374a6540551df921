#!/usr/bin/python3
"""Writes annotation sources that a line reader cut at NUL bytes would misread, beside this script.

  nul_line_start.gtf   two_genes.gtf with a NUL byte opening line 3 (a gene line that used to vanish)
  nul_inside.tsv       shared_names.tsv with a NUL byte inside line 3
  long_line.gtf.gz     a comment, then a line of 17 MiB that inflates from a few kilobytes
"""
import gzip
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def with_nul(source, line_index, column):
    lines = (HERE / source).read_bytes().split(b"\n")
    line = lines[line_index]
    lines[line_index] = line[:column] + b"\0" + line[column:]
    return b"\n".join(lines)


def main():
    (HERE / "nul_line_start.gtf").write_bytes(with_nul("two_genes.gtf", 2, 0))
    (HERE / "nul_inside.tsv").write_bytes(with_nul("shared_names.tsv", 2, 10))
    long_line = b"#!genome-build GRCh38\n" + b"7" * (17 << 20) + b"\n"
    (HERE / "long_line.gtf.gz").write_bytes(gzip.compress(long_line, compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
