#pragma once
// How contig names are spelled inside the store, and how the callers' spellings map onto it.
#include <string>
#include <string_view>

namespace annotation {

// The store's spelling: no "chr" prefix (any case); "x", "y", "m", "mt" become "X", "Y", "MT".
// Other names (autosome numbers, scaffolds such as "KI270728.1") are kept as they are.
std::string canonical_contig(std::string_view name);

// A contig as the callers name it in locus queries: the store's spelling, and also the chromosome's
// position in the assembly's list for the sex chromosomes ("23"/"24" for human X/Y, "20"/"21" for mouse).
std::string query_contig(std::string_view name, std::string_view species);

// Chromosomes 1-22/1-19, X, Y and MT, as opposed to scaffolds and patches.
bool is_primary_contig(std::string_view canonical_name);

}  // namespace annotation
