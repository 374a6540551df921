/*
 * Turns genome positions into x coordinates for both Reconstruction figures. The two builders lay
 * out a pair of ranges, each with its shift, width and direction, and SvrAxis::x then takes a
 * position through offset, mirrors it if needed and shifts it into its part. The mark helpers size
 * and place the symbols drawn on map cells.
 */
#include "utilities/svr_axis.h"

#include <algorithm>
#include <cstdlib>

#include "utilities/library/resolution.h"
#include "utilities/svr_matrices.h"

double SvrAxis::offset(int part, double position) const {
    return (position - double(ranges[part].start)) / 1000000.0 * library::get_times(res) - library::get_error(res);
}

// Mirroring happens within the part, before the shift: with width 100, shift 100 and an offset of
// 30, x is 130, or 170 when mirrored.
double SvrAxis::x(int part, double position) const {
    const SvrRange& range = ranges[part];
    const double v = offset(part, position);
    return (range.mirrored ? range.width - v : v) + range.shift;
}

SvrAxis reference_axis(const SvrSv& sv, std::int64_t res, int len1, int len2) {
    const Window w1 = breakpoint_window(sv.bp[0], sv.ext, sv.chrom_len[0]);
    const Window w2 = breakpoint_window(sv.bp[1], sv.ext, sv.chrom_len[1]);
    SvrAxis axis;
    axis.res = res;
    if (sv.chrom[0] == sv.chrom[1]) {
        // One chromosome: the span from window 1's start to window 2's end, in two halves.
        const std::int64_t middle = (w1.start + w2.end) / 2;
        // Integer division: 401 bins give two halves of 200. len2 isn't used here.
        const double half = len1 / 2;
        axis.one_chromosome = true;
        axis.ranges = {SvrRange{sv.chrom[0], w1.start, middle, false, 0, half},
                       SvrRange{sv.chrom[0], middle, w2.end, false, half, half}};
        return axis;
    }
    axis.ranges = {SvrRange{sv.chrom[0], w1.start, w1.end, false, 0, double(len1)},
                   SvrRange{sv.chrom[1], w2.start, w2.end, false, double(len1), double(len2)}};
    return axis;
}

SvrAxis reconstructed_axis(const SvrSv& sv, std::int64_t res, int re_len) {
    const Window w1 = breakpoint_window(sv.bp[0], sv.ext, sv.chrom_len[0]);
    const Window w2 = breakpoint_window(sv.bp[1], sv.ext, sv.chrom_len[1]);
    const double half = re_len / 2;
    const bool forward1 = sv.strand[0] == "+";
    // The test is opposite to segment 1's, because segment 2 starts at the middle: "-" keeps what
    // follows its breakpoint and already reads away from the join, while "+" must be mirrored to
    // bring its breakpoint there.
    const bool forward2 = sv.strand[1] == "-";
    SvrAxis axis;
    axis.res = res;
    axis.reconstructed = true;
    axis.ranges = {SvrRange{sv.chrom[0], forward1 ? w1.start : sv.bp[0], forward1 ? sv.bp[0] : w1.end, !forward1, 0,
                            half},
                   SvrRange{sv.chrom[1], forward2 ? sv.bp[1] : w2.start, forward2 ? w2.end : sv.bp[1], !forward2,
                            half, half}};
    return axis;
}

double mark_area(std::int64_t res, bool triangle) {
    const double limit = triangle ? 800 : 400;
    return std::min(std::max(double(int(limit / library::get_times(res))), 40.0), limit);
}

// Cell (2, 6) gives (4.5, 4) and (6, 2) gives (4.5, 6).
CellPoint triangle_cell_point(int u, int v) { return {(u + v + 1) / 2.0, std::abs(v - u - 1) + 1.0}; }
