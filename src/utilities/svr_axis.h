#pragma once
// Where genome positions of the two breakpoint regions lie along the x axis of a Reconstruction figure. The
// reference figure shows the two windows side by side (one chromosome: the span in two halves); the
// reconstructed figure keeps, of each window, the side its strand names, and draws a segment read backwards
// mirrored, so that both breakpoints meet in the middle.
#include <array>
#include <cstdint>
#include <string>

struct SvrRange {
    std::string chrom;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool mirrored = false;
    double shift = 0;  // x of the part's left edge
    double width = 0;  // x extent of the part (A for the first, B for the second)
};

struct SvrAxis {
    std::array<SvrRange, 2> ranges;
    std::int64_t res = 0;
    bool reconstructed = false;
    bool one_chromosome = false;  // the reference of two breakpoints on one chromosome

    double a() const { return ranges[0].width; }
    double b() const { return ranges[1].width; }
    // x of a position measured from the part's start, before mirroring and shifting.
    double offset(int part, double position) const;
    // x of a position of part 0 or 1.
    double x(int part, double position) const;
};

struct SvrSv {
    std::array<std::string, 2> chrom;
    std::array<std::int64_t, 2> bp{};
    std::array<std::string, 2> strand;
    std::int64_t ext = 0;
    std::array<std::int64_t, 2> chrom_len{};
};

// Area in pt² of a mark on a cell (SV mark, loop): larger at coarse resolutions, where a bin is a large part
// of the map.
double mark_area(std::int64_t res, bool triangle);
// Where the triangle view marks cell (u, v): the centre of its diamond, or for u > v two units above its
// mirror's.
struct CellPoint {
    double x;
    double y;
};
CellPoint triangle_cell_point(int u, int v);

// The reference figure; len1 and len2 are the bins of its two blocks (one chromosome: both the span's).
SvrAxis reference_axis(const SvrSv& sv, std::int64_t res, int len1, int len2);
// The reconstructed figure of re_len rows: segment 1 over [0, re_len / 2], segment 2 after it.
SvrAxis reconstructed_axis(const SvrSv& sv, std::int64_t res, int re_len);
