#!/usr/bin/env bash
# Builds the gene_database folder that the first run installs, from the annotation sources in data/:
#   ensembl_97_human.sqlite  from the hg38 gene table (genes only, so exon queries answer an empty list),
#   ensembl_75_human.sqlite  from the Ensembl release 75 chromosome Y tables.
# Same inputs give the same databases; the build packs the folder itself (gene_database/...) as
# gene_database.zip.
#
# usage: tools/build_gene_database.sh OUT_DIR [--importer PATH] [--gene-table FILE]
#   --importer    the annotation_import executable (default: build/tools/annotation_import)
#   --gene-table  hg38 gene table (plain or gzip) with gene_id, gene_name, contig, start, end, strand columns
#                 (default: data/hg38_genes.tsv.gz)
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
importer="$source_dir/build/tools/annotation_import"
gene_table="$source_dir/data/hg38_genes.tsv.gz"
chr_y_tables="$source_dir/data/ensembl75-chrY"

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

# The importer reads the Ensembl tables under their plain names.
tables="$(mktemp -d)"
trap 'rm -rf "$tables"' EXIT
for table in ens_gene ens_tx ens_exon ens_tx2exon; do
  gzip -dc "$chr_y_tables/$table.txt.gz" > "$tables/$table.txt"
done
"$importer" --ensembl-tables "$tables" --release 75 --species human --out "$out_dir"
