#pragma once
// Tick positions and texts of the Reconstruction figures: the reference map of two breakpoint windows and
// the reconstructed map, whose two segments are labelled from their far end to the junction.
#include <cstdint>
#include <string>
#include <vector>

struct AxisLabels {
    std::vector<double> x_ticks;
    std::vector<double> y_ticks;
    std::vector<std::string> x_labels;
    std::vector<std::string> y_labels;
};

// A genome position in megabases rounded to two decimals, ties to even, without trailing zeros: "12.35Mb",
// "5Mb", "12.3Mb".
std::string megabase_label(std::int64_t position, std::int64_t res);

// The reference map. Windows (a, b) of chromosome 1 and (c, d) of chromosome 2; on one chromosome the
// caller passes the whole span twice. len1 and len2 are the bins of the two blocks.
AxisLabels reference_labels(const std::string& chr1, const std::string& chr2, std::int64_t res,
                            const std::int64_t (&windows)[4], int len1, int len2, bool triangle);

// The reconstructed map: segment 1 from its far end (far1) to breakpoint 1, segment 2 from breakpoint 2 to
// its far end (far2).
AxisLabels reconstructed_labels(const std::string& chr1, const std::string& chr2, std::int64_t res,
                                std::int64_t far1, std::int64_t bp1, std::int64_t bp2, std::int64_t far2,
                                bool triangle);
