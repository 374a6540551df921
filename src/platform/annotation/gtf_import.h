#pragma once
// Reads the genes and exons of an Ensembl GTF file (plain or gzip-compressed).
#include <filesystem>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// Keeps "gene" lines (gene_id, gene_name, contig, span, strand) and "exon" lines (exon_id, span, gene_id).
// As in Ensembl's files, a gene's line must come before its exons. Throws ImportError naming the bad line.
AnnotationSet read_gtf(const std::filesystem::path& path);

}  // namespace annotation
