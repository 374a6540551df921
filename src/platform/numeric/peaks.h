#pragma once
// Peaks of a 1-D signal with the semantics of scipy.signal: find_peaks (height and distance conditions),
// peak_prominences and peak_widths.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace numeric {

struct PeakConditions {
    std::optional<double> height;    // keep peaks at least this high
    std::optional<double> distance;  // samples, rounded up; lower peaks within it are removed, highest first
};

// Samples higher than their neighbours; a flat top counts once at its middle (the left middle for an even
// length); the first and last samples never count. Throws Error for a distance below 1 (or NaN).
std::vector<std::size_t> find_peaks(std::span<const double> x, const PeakConditions& conditions = {});

struct PeakProminences {
    std::vector<double> prominences;
    std::vector<std::size_t> left_bases;
    std::vector<std::size_t> right_bases;
};

// Topographic prominence of each peak. With a window length wlen (rounded up to a whole number, then
// effectively to the next odd one), only samples at most wlen / 2 (rounded down) from the peak are searched.
// Throws Error for a peak index outside x or a wlen not above 1 or not below 2^63.
PeakProminences peak_prominences(std::span<const double> x, std::span<const std::size_t> peaks,
                                 std::optional<double> wlen = std::nullopt);

struct PeakWidths {
    std::vector<double> widths;
    std::vector<double> width_heights;  // peak height - prominence * rel_height
    std::vector<double> left_ips;       // crossings of that height, interpolated linearly between samples
    std::vector<double> right_ips;
};

// Widths at rel_height of each peak's prominence (1 measures at the lowest contour line).
// Throws Error for a negative rel_height, a negative prominence or prominence data that do not fit the peaks.
PeakWidths peak_widths(std::span<const double> x, std::span<const std::size_t> peaks, double rel_height,
                       const PeakProminences& prominence_data);
PeakWidths peak_widths(std::span<const double> x, std::span<const std::size_t> peaks, double rel_height = 0.5,
                       std::optional<double> wlen = std::nullopt);

}  // namespace numeric
