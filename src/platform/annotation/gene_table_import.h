#pragma once
// Reads a plain gene table (no exons): tab-separated with the header columns gene_id, gene_name, contig,
// start, end and strand ("+"/"-" or "1"/"-1"); other columns are ignored.
#include <array>
#include <filesystem>
#include <string_view>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// A gene id may recur with another name; the same id and name twice is an error. Throws ImportError naming
// the bad line.
AnnotationSet read_gene_table(const std::filesystem::path& path);

// Whether a gene id names one gene (Ensembl's own tables) or may recur with other names (gene tables
// derived from NCBI Gene, where several genes map to one Ensembl id).
enum class GeneIds { unique, shared_across_names };

// Adds the genes of any table with a header; `columns` name its gene id, gene name, contig, start, end and
// strand columns in that order.
void read_gene_rows(const std::filesystem::path& path, const std::array<std::string_view, 6>& columns,
                    GeneIds ids, AnnotationSet& set);

}  // namespace annotation
