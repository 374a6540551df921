#pragma once
// Genomic region texts as the Cooler library reads them: "chr1", "chr1:1,000,000-2,000,000", "chr1:1.5M-2M",
// "chr1:500k-" (to the chromosome end). Positions are half-open [start, end) in base pairs.
#include <cstdint>
#include <optional>
#include <string>

namespace cooler {

struct RegionText {
    std::string chrom;
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
};

// Throws cooler::Error naming the region when it cannot be read or its end lies before its start.
RegionText parse_region(const std::string& text);

}  // namespace cooler
