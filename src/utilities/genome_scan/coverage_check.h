#pragma once
// Drops calls within one chromosome that the coverage or the diagonal contradicts. A tandem duplication
// ("-+") adds a copy of the sequence between its ends and a deletion ("+-") removes one, so that sequence
// draws more or fewer contacts than its flanks; the corners of domains, which the networks take for such
// junctions most often when they see the whole band near the diagonal, leave coverage alone. A junction whose
// ends lie within two bins of each other cannot be told from the diagonal itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/corvex_api.h"

namespace genome_scan {

// Contacts each bin of the chromosome draws, up to a common factor: 1 / its weight in the balancing column
// (the inverse of the balancing); 0 for a masked bin.
std::vector<double> bin_coverage(const cooler::Cooler& clr, const std::string& chrom,
                                 const std::string& column);

// Median coverage of the bins strictly between `first` and `last` over that of as many bins on either side,
// counting covered bins only; NaN when the sequence between or its flanks hold fewer than three.
double segment_ratio(const std::vector<double>& coverage, std::int64_t first, std::int64_t last);

// The records of one chromosome without the orientations that the coverage or the diagonal contradicts;
// records left with no orientation a line is written for are dropped. Order kept. The coverage is that of
// the file's plain balancing ("weight"), which keeps copy-number changes where a copy-number-aware balancing
// removes them; empty (a file without it) keeps every call the diagonal leaves.
std::vector<corvex_api::SvRecord> agreeing_with_coverage(std::vector<corvex_api::SvRecord> records,
                                                         const std::vector<double>& coverage,
                                                         std::int64_t binsize);

}  // namespace genome_scan
