#!/usr/bin/env python3
"""Regenerates the gene-name resources from the bundled public gene tables.

Source: Bioconductor org.Hs.eg.db 3.16 as packaged by Debian (r-bioc-org.hs.eg.db; NCBI Gene symbols,
UCSC hg38 locations, Ensembl gene ids, Sept 2022), reduced to shared/data/orgdb-hg38/hg38_genes.tsv
and oncogene_named_genes.txt (protein-coding genes whose official full name contains "oncogene").

hg38_gene_list and hg19_gene_list hold the same names (symbols do not depend on the assembly);
mm10_gene_list stays empty until a mouse source is bundled. Every line, the last included, ends with
one line feed.
"""
import csv
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
data = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent.parent / "shared" / "data" / "orgdb-hg38"
out = here.parent / "resources"


def write_lines(name, lines):
    (out / name).write_text("".join(f"{line}\n" for line in lines), encoding="utf-8")


with open(data / "hg38_genes.tsv", encoding="utf-8") as table:
    names = sorted({row["gene_name"] for row in csv.DictReader(table, delimiter="\t") if row["gene_name"]})
onco = [line.strip() for line in (data / "oncogene_named_genes.txt").read_text(encoding="utf-8").splitlines()]

out.mkdir(exist_ok=True)
write_lines("hg38_gene_list", names)
write_lines("hg19_gene_list", names)
write_lines("mm10_gene_list", [])
write_lines("All_Onco-genes.txt", [name for name in onco if name])
print(f"{len(names)} gene names, {len(onco)} onco-gene names written to {out}")
