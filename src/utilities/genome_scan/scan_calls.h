#pragma once
// From the merged records of all pairs and resolutions to the scan's calls: one junction called at several
// resolutions is kept at the finest, each listed orientation becomes a call, and the calls are put in genome
// order.
#include <string>
#include <vector>

#include "utilities/genome_scan/pair_store.h"
#include "utilities/genome_scan_api.h"

namespace genome_scan {

// `chromosomes` gives the genome order (the file's).
std::vector<genome_scan_api::ScanCall> scan_calls(std::vector<ResolvedRecord> records,
                                                  const std::vector<std::string>& chromosomes);

}  // namespace genome_scan
