#pragma once
// Reads Ensembl table dumps: tab-separated files with a header line, as exported from an EnsDb.
#include <filesystem>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// The folder holds ens_gene.txt (gene_id, gene_name, gene_seq_start, gene_seq_end, seq_name,
// seq_strand), ens_exon.txt (exon_id, exon_seq_start, exon_seq_end), ens_tx.txt (tx_id, gene_id) and
// ens_tx2exon.txt (tx_id, exon_id); other columns are ignored. Throws ImportError naming the bad line.
AnnotationSet read_ensembl_tables(const std::filesystem::path& folder);

}  // namespace annotation
