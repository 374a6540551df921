#!/usr/bin/env bash
# Builds the gene_database folder that ships today:
#   ensembl_97_human.sqlite  from an hg38 gene table (genes only, so exon queries answer an empty list),
#   ensembl_75_human.sqlite  from the real Ensembl release 75 chromosome Y tables kept with the tests.
# Same inputs give the same databases; pack the folder itself (gene_database/...) for installation.
#
# usage: tools/build_gene_database.sh OUT_DIR [--importer PATH] [--gene-table FILE]
#   --importer    the annotation_import executable (default: build/tools/annotation_import)
#   --gene-table  hg38 gene table with gene_id, gene_name, contig, start, end, strand columns
#                 (default: $CORVEX_DATA_DIR/orgdb-hg38/hg38_genes.tsv, CORVEX_DATA_DIR=../shared/data beside the repository)
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
importer="$source_dir/build/tools/annotation_import"
gene_table="${CORVEX_DATA_DIR:-$source_dir/../shared/data}/orgdb-hg38/hg38_genes.tsv"
chr_y_tables="$source_dir/tests/data/annotation/ensembl75-chrY"

[ $# -ge 1 ] || { sed -n '8,11p' "$0" >&2; exit 2; }
out_dir="$1"
shift
while [ $# -gt 0 ]; do
  case "$1" in
    --importer) importer="$2"; shift 2 ;;
    --gene-table) gene_table="$2"; shift 2 ;;
    *) echo "build_gene_database.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

[ -x "$importer" ] || { echo "build_gene_database.sh: no importer at $importer (build annotation_import)" >&2; exit 1; }
mkdir -p "$out_dir"
"$importer" --gene-table "$gene_table" --release 97 --species human --out "$out_dir"
"$importer" --ensembl-tables "$chr_y_tables" --release 75 --species human --out "$out_dir"
