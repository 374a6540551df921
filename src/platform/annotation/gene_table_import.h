#pragma once
// Reads a plain gene table (no exons): tab-separated with the header columns gene_id, gene_name, contig,
// start, end and strand ("+"/"-" or "1"/"-1"); other columns are ignored.
#include <array>
#include <filesystem>
#include <string_view>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// Throws ImportError naming the bad line.
AnnotationSet read_gene_table(const std::filesystem::path& path);

// Adds the genes of any table with a header; `columns` name its gene id, gene name, contig, start, end and
// strand columns in that order.
void read_gene_rows(const std::filesystem::path& path, const std::array<std::string_view, 6>& columns,
                    AnnotationSet& set);

}  // namespace annotation
