#pragma once
// A box of window centres that the scan calls as the SV caller calls a region: rows of the first chromosome
// against columns of the second, in chromosome bins.
#include <cstdint>
#include <limits>

#include "utilities/corvex_api.h"

namespace genome_scan {

struct CallBox {
    corvex_api::BinSpan rows;
    corvex_api::BinSpan cols;
    // On one chromosome, centres farther apart than this are not called (the band near the diagonal).
    std::int64_t max_distance = std::numeric_limits<std::int64_t>::max();
};

}  // namespace genome_scan
