// Dense symmetric blocks written row by row from stored pixels: every cell exactly once, the lower triangle
// as the mirror of the upper one, counts summed and then weighted as count × (w_i × w_j), whatever order and
// grouping the rows are filled in (threads fill batches of rows in any order).
#include "platform/cooler/symmetric_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Written into the matrix beforehand: a cell still holding it was never written.
constexpr double kUnwritten = -12345.0;

struct Pixel {
    std::int64_t row;
    std::int64_t col;
    double value;
};

// A pixel table's row index and its pixels, listed row by row.
struct Table {
    std::vector<std::int64_t> bin1_offset;
    std::vector<Pixel> pixels;

    Table(std::int64_t nbins, std::vector<Pixel> listed)
        : bin1_offset(nbins + 1, 0), pixels(std::move(listed)) {
        for (const Pixel& p : pixels) ++bin1_offset[static_cast<std::size_t>(p.row) + 1];
        for (std::size_t r = 1; r < bin1_offset.size(); ++r) bin1_offset[r] += bin1_offset[r - 1];
    }

    cooler::PixelStrip strip(std::int64_t first_row, std::int64_t last_row) const {
        cooler::PixelStrip s;
        s.first_row = first_row;
        s.last_row = last_row;
        s.first_pixel = bin1_offset[static_cast<std::size_t>(first_row)];
        for (auto k = s.first_pixel; k < bin1_offset[static_cast<std::size_t>(last_row)]; ++k) {
            s.columns.push_back(pixels[static_cast<std::size_t>(k)].col);
            s.values.push_back(pixels[static_cast<std::size_t>(k)].value);
        }
        return s;
    }
};

// What Cooler's own tools make of well-formed pixels: summed into the upper triangle, mirrored, weighted.
numeric::Matrix expected(const Table& table, cooler::BinRange bins, const std::vector<double>& weights) {
    const auto n = bins.size();
    numeric::Matrix m = numeric::Matrix::Zero(n, n);
    for (const Pixel& p : table.pixels) {
        if (p.row < bins.first || p.col >= bins.last || p.col < p.row) continue;
        m(p.row - bins.first, p.col - bins.first) += p.value;
        if (p.col != p.row) m(p.col - bins.first, p.row - bins.first) += p.value;
    }
    if (!weights.empty())
        for (Eigen::Index i = 0; i < n; ++i)
            for (Eigen::Index j = 0; j < n; ++j)
                m(i, j) *= weights[static_cast<std::size_t>(i)] * weights[static_cast<std::size_t>(j)];
    return m;
}

bool same(const numeric::Matrix& a, const numeric::Matrix& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
    for (Eigen::Index i = 0; i < a.size(); ++i) {
        const double x = a.data()[i], y = b.data()[i];
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
    }
    return true;
}

// Fills the block from strips of `rows_per_strip` rows, the last strip first, each mirrored right after it is
// filled, as the batches of a parallel read are.
numeric::Matrix fill_in_batches(const Table& table, cooler::BinRange bins, const std::vector<double>& weights,
                                std::int64_t rows_per_strip) {
    numeric::Matrix m = numeric::Matrix::Constant(bins.size(), bins.size(), kUnwritten);
    const cooler::detail::SymmetricFill fill(m, bins, weights, table.bin1_offset);
    const auto nbins = static_cast<std::int64_t>(table.bin1_offset.size()) - 1;
    std::vector<cooler::PixelStrip> strips;
    for (std::int64_t r = 0; r < nbins; r += rows_per_strip)
        strips.push_back(table.strip(r, std::min(nbins, r + rows_per_strip)));
    for (auto s = strips.rbegin(); s != strips.rend(); ++s) {
        fill.fill_rows(*s);
        fill.mirror_rows(s->first_row, s->last_row);
    }
    return m;
}

// Fills the block from one strip of all rows, then mirrors the whole block, as a read of kept rows does.
numeric::Matrix fill_at_once(const Table& table, cooler::BinRange bins, const std::vector<double>& weights) {
    numeric::Matrix m = numeric::Matrix::Constant(bins.size(), bins.size(), kUnwritten);
    const cooler::detail::SymmetricFill fill(m, bins, weights, table.bin1_offset);
    fill.fill_rows(table.strip(0, static_cast<std::int64_t>(table.bin1_offset.size()) - 1));
    fill.mirror_rows(bins.first, bins.last);
    return m;
}

TEST(SymmetricFill, WritesWhatCoolersOwnToolsRead) {
    struct Case {
        std::string name;
        std::int64_t nbins;
        cooler::BinRange bins;
        std::vector<Pixel> pixels;
        std::vector<double> weights;  // for the bins of the block
    };
    const std::vector<Pixel> dense = {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {1, 1, 5},
                                      {1, 2, 6}, {1, 3, 7}, {2, 2, 8}, {2, 3, 9}, {3, 3, 10}};
    const std::vector<Pixel> sparse = {{0, 3, 1.5}, {2, 2, 4}, {2, 5, 2}, {5, 5, 7}};
    const Case cases[] = {
        {"every cell stored", 4, {0, 4}, dense, {}},
        {"gaps and empty rows", 6, {0, 6}, sparse, {}},
        {"no pixels at all", 3, {0, 3}, {}, {}},
        {"a pixel stored twice is summed",
         4,
         {0, 4},
         {{0, 1, 2}, {0, 1, 3}, {1, 3, 1}, {1, 3, 1}, {3, 3, 4}},
         {}},
        {"a block inside a larger table",
         8,
         {2, 6},
         {{0, 3, 9},
          {1, 7, 9},
          {2, 2, 1},
          {2, 4, 2},
          {2, 6, 9},
          {3, 5, 3},
          {4, 4, 4},
          {5, 5, 5},
          {5, 7, 9},
          {6, 6, 9}},
         {}},
        {"weights, one missing", 4, {0, 4}, dense, {0.5, 2.0, kNaN, 1.25}},
        {"weights of a block inside a larger table", 6, {1, 5}, sparse, {3.0, 0.25, kNaN, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Table table(c.nbins, c.pixels);
        const numeric::Matrix want = expected(table, c.bins, c.weights);
        EXPECT_TRUE(same(fill_at_once(table, c.bins, c.weights), want))
            << fill_at_once(table, c.bins, c.weights);
        for (const std::int64_t rows : {1, 2, 3}) {
            EXPECT_TRUE(same(fill_in_batches(table, c.bins, c.weights, rows), want)) << "strips of " << rows;
        }
    }
}

// A damaged file may hold rows out of order, below the diagonal or past the last bin: the block is still
// fully written, stays symmetric, and nothing is written outside it.
TEST(SymmetricFill, RowsOfADamagedFileLeaveNoCellUnwritten) {
    const Table table(5, {{0, 4, 1}, {0, 2, 2}, {0, 3, 3}, {1, 0, 4}, {1, 1000, 5}, {1, 2, 6}, {3, -7, 7}});
    const cooler::BinRange bins{0, 5};
    for (const std::int64_t rows : {1, 5}) {
        const numeric::Matrix m = fill_in_batches(table, bins, {}, rows);
        for (Eigen::Index i = 0; i < m.rows(); ++i)
            for (Eigen::Index j = 0; j < m.cols(); ++j) {
                EXPECT_NE(m(i, j), kUnwritten) << i << ", " << j;
                EXPECT_EQ(m(i, j), m(j, i)) << i << ", " << j;
            }
        EXPECT_EQ(m(1, 2), 6);
    }
}

// Batches finish in any order; rows are handed out for mirroring once every row above them is filled, in runs
// of at least the minimum, each row once.
TEST(FilledRows, HandsOutRunsOfRowsFilledFromTheTop) {
    struct Step {
        std::int64_t first, last;  // rows added; first == last asks for the rest
        cooler::BinRange handed;   // an empty range stands for none
    };
    struct Case {
        std::string name;
        cooler::BinRange bins;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"in order", {0, 40}, {{0, 4, {}}, {4, 12, {0, 12}}, {12, 15, {}}, {15, 15, {12, 15}}}},
        {"a gap holds back the rows below it",
         {0, 40},
         {{4, 12, {}}, {20, 30, {}}, {0, 4, {0, 12}}, {12, 20, {12, 30}}, {30, 40, {30, 40}}}},
        {"each row is handed out once",
         {0, 40},
         {{0, 20, {0, 20}}, {20, 25, {}}, {0, 0, {20, 25}}, {0, 0, {}}}},
        {"a block not at the first bin", {50, 90}, {{60, 75, {}}, {50, 60, {50, 75}}, {75, 90, {75, 90}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cooler::detail::FilledRows filled(c.bins, 10);
        for (const Step& step : c.steps) {
            const cooler::BinRange got =
                step.first == step.last ? filled.rest() : filled.add(step.first, step.last);
            SCOPED_TRACE("after " + std::to_string(step.first) + "-" + std::to_string(step.last));
            EXPECT_EQ(got.size(), step.handed.size());
            if (step.handed.size() > 0) {
                EXPECT_EQ(got.first, step.handed.first);
            }
        }
    }
}

}  // namespace
