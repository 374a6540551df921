#pragma once
// The screen for rearrangements away from the diagonal: a chromosome pair summed into coarse pixels and
// tested for pixels with far more contacts than expected. A junction between distant places or two
// chromosomes puts the contacts of neighbouring sequence into one corner, which shows as such a pixel; the
// caller then calls a box around each.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/genome_scan/call_box.h"
#include "utilities/genome_scan/scan_pairs.h"

namespace genome_scan {

struct ScreenSettings {
    std::string balance;       // weight column, "" for raw counts
    std::int64_t coarse_bp;    // side of a coarse pixel
    std::int64_t band_bins;    // on one chromosome, pixels reaching no farther from the diagonal are left out
    std::int64_t margin_bins;  // boxes reach this far beyond their pixel
    double min_ratio;          // contacts over expected
    double min_z;              // signed likelihood-ratio score of the Poisson excess
    int max_boxes;             // the highest-scoring pixels of a pair
};

// The boxes around the enriched pixels of the pair, in coarse pixel order. `keep_going` is asked between
// blocks of rows; it may throw to stop.
std::vector<CallBox> enriched_boxes(const cooler::Cooler& clr, const ChromPair& pair,
                                    const ScreenSettings& settings, const std::function<void()>& keep_going);

}  // namespace genome_scan
