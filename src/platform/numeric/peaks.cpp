/*
 * Finds the local maxima of a 1-D signal and measures how far each stands out and how wide it is.
 * find_peaks gathers candidates, then filters them by height and afterwards by distance. The
 * resulting sample indices go to peak_prominences, whose prominences and bases set the contour
 * level and the search limits in peak_widths; the last overload chains those two steps. Scans use
 * signed indices so that a backward loop can pass below 0 and end. Nothing is kept between calls.
 */
#include "platform/numeric/peaks.h"

#include <algorithm>
#include <cmath>

#include "platform/numeric/argsort.h"
#include "platform/numeric/error.h"

namespace numeric {

namespace {

using Index = std::ptrdiff_t;

// A plateau is entered on its rising edge and followed to its end. For x = 0 2 2 2 2 1 the loop
// stops at i = 1, ahead runs to 5 and the peak is (1 + 5 - 1) / 2 = 2.
std::vector<std::size_t> local_maxima(std::span<const double> x) {
    std::vector<std::size_t> peaks;
    // Signed on purpose: an empty signal gives -1 and the loop is skipped, where an unsigned size
    // would wrap round.
    const Index last = static_cast<Index>(x.size()) - 1;
    for (Index i = 1; i < last; ++i) {
        if (!(x[i - 1] < x[i])) continue;
        Index ahead = i + 1;
        while (ahead < last && x[ahead] == x[i]) ++ahead;
        // A plateau that runs into the last sample still equals x[i] here, so it is no peak.
        if (x[ahead] < x[i]) {
            peaks.push_back(static_cast<std::size_t>((i + ahead - 1) / 2));
            // The sample at ahead lies below its left neighbour and cannot start a peak, so the
            // loop may step past it.
            i = ahead;
        }
    }
    return peaks;
}

// Highest peaks first (ties in NumPy's argsort order): each removes the peaks closer than the distance.
std::vector<std::size_t> select_by_distance(std::span<const double> x, const std::vector<std::size_t>& peaks,
                                            double distance) {
    // The cap comes before the cast because converting a double outside the 64-bit range is
    // undefined. A distance of 2.5 becomes 3: peaks 3 samples apart both stay, 2 apart do not.
    const auto min_gap = static_cast<Index>(std::min(std::ceil(distance), 1e18));  // beyond any signal
    const Index n = static_cast<Index>(peaks.size());
    std::vector<double> heights(peaks.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) heights[i] = x[peaks[i]];
    const std::vector<std::size_t> priority_to_position = argsort(heights);

    std::vector<bool> keep(peaks.size(), true);
    for (Index i = n - 1; i >= 0; --i) {
        const auto j = static_cast<Index>(priority_to_position[i]);
        // A removed peak removes nothing itself. With peaks at 10, 12 and 14, heights 3, 2 and 1
        // and distance 3, peak 10 drops 12, and 14 survives because 12 is skipped.
        if (!keep[j]) continue;
        // Peaks are in ascending order, so both scans can stop at the first one far enough away.
        for (Index k = j - 1; k >= 0 && static_cast<Index>(peaks[j] - peaks[k]) < min_gap; --k)
            keep[k] = false;
        for (Index k = j + 1; k < n && static_cast<Index>(peaks[k] - peaks[j]) < min_gap; ++k)
            keep[k] = false;
    }
    std::vector<std::size_t> kept;
    for (Index j = 0; j < n; ++j)
        if (keep[j]) kept.push_back(peaks[j]);
    return kept;
}

// Gives -1 for no window; an accepted length gives at least 1, which is what the caller tests. A
// wlen of 4.2 rounds up to 5 and yields 2 samples on each side.
Index window_half_length(std::optional<double> wlen) {
    if (!wlen) return -1;
    // Written as a negation so that NaN is refused too.
    if (!(*wlen > 1.0)) throw Error("The peak window length must be larger than 1.");
    // The reference converts the rounded length to a 64-bit index and refuses what does not fit.
    if (!(*wlen < 0x1p63)) throw Error("The peak window length must be below 2^63.");
    return static_cast<Index>(std::ceil(*wlen)) / 2;
}

}  // namespace

std::vector<std::size_t> find_peaks(std::span<const double> x, const PeakConditions& conditions) {
    if (conditions.distance && !(*conditions.distance >= 1.0))
        throw Error("The minimum peak distance must be at least 1.");
    std::vector<std::size_t> peaks = local_maxima(x);
    // Height goes first, so a peak that is too low cannot influence the distance selection.
    if (conditions.height) std::erase_if(peaks, [&](std::size_t p) { return !(*conditions.height <= x[p]); });
    if (conditions.distance) peaks = select_by_distance(x, peaks, *conditions.distance);
    return peaks;
}

// For x = 0 3 1 5 2 and peak 1, the left walk finds 0, the right walk finds 1 and stops at the 5,
// and the prominence is 3 - max(0, 1) = 2.
PeakProminences peak_prominences(std::span<const double> x, std::span<const std::size_t> peaks,
                                 std::optional<double> wlen) {
    const Index half = window_half_length(wlen);
    PeakProminences result;
    for (const std::size_t p : peaks) {
        if (p >= x.size()) throw Error("A peak index lies outside the signal.");
        const auto peak = static_cast<Index>(p);
        Index i_min = 0;
        Index i_max = static_cast<Index>(x.size()) - 1;
        if (half >= 1) {
            i_min = std::max(peak - half, i_min);
            i_max = std::min(peak + half, i_max);
        }
        // Lowest point on each side before the signal rises above the peak (or the window ends).
        Index left_base = peak;
        double left_min = x[peak];
        // Samples equal to the peak do not stop the walk, so of two equally high peaks each looks
        // past the other.
        for (Index i = peak; i >= i_min && x[i] <= x[peak]; --i) {
            // The strict comparison keeps the base nearest the peak when the minimum occurs
            // several times.
            if (x[i] < left_min) {
                left_min = x[i];
                left_base = i;
            }
        }
        Index right_base = peak;
        double right_min = x[peak];
        for (Index i = peak; i <= i_max && x[i] <= x[peak]; ++i) {
            if (x[i] < right_min) {
                right_min = x[i];
                right_base = i;
            }
        }
        result.prominences.push_back(x[peak] - std::max(left_min, right_min));
        result.left_bases.push_back(static_cast<std::size_t>(left_base));
        result.right_bases.push_back(static_cast<std::size_t>(right_base));
    }
    return result;
}

PeakWidths peak_widths(std::span<const double> x, std::span<const std::size_t> peaks, double rel_height,
                       const PeakProminences& prominence_data) {
    if (!(rel_height >= 0.0)) throw Error("The relative height of peak widths must be at least 0.");
    const std::size_t n = peaks.size();
    if (prominence_data.prominences.size() != n || prominence_data.left_bases.size() != n ||
        prominence_data.right_bases.size() != n)
        throw Error("The prominence data must hold one entry per peak.");

    PeakWidths result;
    for (std::size_t p = 0; p < n; ++p) {
        const auto i_min = static_cast<Index>(prominence_data.left_bases[p]);
        const auto i_max = static_cast<Index>(prominence_data.right_bases[p]);
        const auto peak = static_cast<Index>(peaks[p]);
        // These bounds keep both walks below inside the signal.
        if (!(i_min <= peak && peak <= i_max && i_max < static_cast<Index>(x.size())))
            throw Error("The prominence data do not fit a peak.");
        // Below zero the contour line would lie above the peak and the crossing search would leave the signal.
        if (prominence_data.prominences[p] < 0.0) throw Error("A peak prominence is negative.");
        // For x = 0 4 0 with prominence 4 and rel_height 0.5 the level is 2; the crossings are 0.5
        // and 1.5 and the width is 1.
        const double height = x[peak] - prominence_data.prominences[p] * rel_height;

        Index i = peak;
        while (i_min < i && height < x[i]) --i;
        double left_ip = static_cast<double>(i);
        // Being below the level means the walk has just left x[i + 1], which is above it, so the
        // divisor is positive. If the walk ends at the base still above the level, the base itself
        // is the crossing.
        if (x[i] < height) left_ip += (height - x[i]) / (x[i + 1] - x[i]);

        i = peak;
        while (i < i_max && height < x[i]) ++i;
        double right_ip = static_cast<double>(i);
        if (x[i] < height) right_ip -= (height - x[i]) / (x[i - 1] - x[i]);

        result.widths.push_back(right_ip - left_ip);
        result.width_heights.push_back(height);
        result.left_ips.push_back(left_ip);
        result.right_ips.push_back(right_ip);
    }
    return result;
}

PeakWidths peak_widths(std::span<const double> x, std::span<const std::size_t> peaks, double rel_height,
                       std::optional<double> wlen) {
    return peak_widths(x, peaks, rel_height, peak_prominences(x, peaks, wlen));
}

}  // namespace numeric
