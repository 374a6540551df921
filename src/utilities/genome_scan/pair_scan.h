#pragma once
// The scan of one chromosome pair at one resolution: on one chromosome the band near the diagonal is called
// whole (deletions, duplications and inversions up to a few hundred bins put their junctions there); away
// from it and between chromosomes, boxes around the pixels the coarse screen finds enriched.
#include <functional>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/corvex_api.h"
#include "utilities/genome_scan/scan_pairs.h"

namespace genome_scan {

struct PairScan {
    const cooler::Cooler& clr;
    std::string balance;  // weight column, "" for raw counts
    const corvex_api::Networks& networks;
    double cutoff;
    int threads;
};

// Told the fraction of the pair done (screen first, then calling), on the calling thread; false stops the
// scan with corvex_api::Cancelled.
using PairProgress = std::function<bool(double fraction)>;

// The merged records of the pair, in rank order. A chromosome without contacts has none.
std::vector<corvex_api::SvRecord> scan_pair(const PairScan& scan, const ChromPair& pair,
                                            const PairProgress& progress);

}  // namespace genome_scan
