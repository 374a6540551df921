#!/usr/bin/env python3
"""Writes chrY_genes.gtf, a few real genes of ensembl75-chrY/ with their transcripts and exons in Ensembl's GTF
layout, and chrY_bad_lines.gtf, the same file with bad lines among the good ones."""
import csv
from pathlib import Path

HERE = Path(__file__).parent
TABLES = HERE / "ensembl75-chrY"
GENES = ["SRY", "ZFY", "KDM5D"]


def rows(name):
    with open(TABLES / name, newline="") as table:
        return list(csv.DictReader(table, delimiter="\t"))


def line(start, end, strand, feature, attributes):
    text = " ".join(f'{key} "{value}";' for key, value in attributes)
    return f"Y\tensembl\t{feature}\t{start}\t{end}\t.\t{strand}\t.\t{text}\n"


def good_lines():
    exons = {row["exon_id"]: row for row in rows("ens_exon.txt")}
    tx_exons = {}
    for row in rows("ens_tx2exon.txt"):
        tx_exons.setdefault(row["tx_id"], []).append(row)
    lines = ["#!genome-build GRCh37.p13\n"]
    genes = {row["gene_name"]: row for row in rows("ens_gene.txt")}
    transcripts = rows("ens_tx.txt")
    for name in GENES:
        gene = genes[name]
        strand = "+" if gene["seq_strand"] == "1" else "-"
        ids = [("gene_id", gene["gene_id"]), ("gene_name", name)]
        lines.append(line(gene["gene_seq_start"], gene["gene_seq_end"], strand, "gene", ids))
        for tx in (t for t in transcripts if t["gene_id"] == gene["gene_id"]):
            tx_ids = ids + [("transcript_id", tx["tx_id"])]
            lines.append(line(tx["tx_seq_start"], tx["tx_seq_end"], strand, "transcript", tx_ids))
            for link in sorted(tx_exons.get(tx["tx_id"], []), key=lambda r: int(r["exon_idx"])):
                exon = exons[link["exon_id"]]
                lines.append(line(exon["exon_seq_start"], exon["exon_seq_end"], strand, "exon",
                                  tx_ids + [("exon_number", link["exon_idx"]), ("exon_id", link["exon_id"])]))
    return lines


def bad_lines(lines):
    bad = list(lines)
    bad.insert(3, "Y\tensembl\texon\t100\t200\t.\t+\n")
    bad.insert(6, line("start", "2655740", "-", "exon", [("gene_id", "ENSG00000184895"), ("exon_id", "E1")]))
    bad.insert(9, line("2654896", "2655740", "-", "exon", [("gene_name", "SRY"), ("exon_id", "E2")]))
    bad.insert(12, line("100", "200", "+", "exon", [("gene_id", "ENSG00000000000"), ("exon_id", "E3")]))
    bad.insert(15, line("300", "200", "+", "gene", [("gene_id", "ENSG00000000001"), ("gene_name", "BACK")]))
    bad.insert(18, "Y\tensembl\tgene\t1\t2\t.\t+\t.\tgene_id \"ENSG00000000002\n")
    return bad


if __name__ == "__main__":
    lines = good_lines()
    (HERE / "chrY_genes.gtf").write_text("".join(lines))
    (HERE / "chrY_bad_lines.gtf").write_text("".join(bad_lines(lines)))
