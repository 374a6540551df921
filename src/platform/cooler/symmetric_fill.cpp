#include "platform/cooler/symmetric_fill.h"

#include <algorithm>
#include <utility>

namespace cooler::detail {

static_assert(numeric::Matrix::IsRowMajor, "rows are filled as contiguous runs");

SymmetricFill::SymmetricFill(numeric::Matrix& matrix, BinRange bins, const std::vector<double>& weights,
                             const std::vector<std::int64_t>& bin1_offset)
    : matrix_(matrix), bins_(bins), weights_(weights), bin1_offset_(bin1_offset) {}

void SymmetricFill::fill_rows(const PixelStrip& strip) const {
    const std::int64_t first = std::max(bins_.first, strip.first_row);
    const std::int64_t last = std::min(bins_.last, strip.last_row);
    for (std::int64_t row = first; row < last; ++row) fill_row(row, strip);
}

// Each cell is written once in the usual case of sorted, distinct columns; a repeated or out-of-order pixel
// adds to the cell already written. Counts are weighted after, count × (w_i × w_j) as Cooler's own tools do,
// while the row is still in cache.
void SymmetricFill::fill_row(std::int64_t row, const PixelStrip& strip) const {
    const Eigen::Index i = row - bins_.first;
    const Eigen::Index n = bins_.size();
    double* const out = &matrix_(i, 0);
    Eigen::Index next = i;  // cells [i, next) are written
    const auto [from, to] = strip.row_span(bin1_offset_, row, row, bins_.last);
    for (std::size_t k = from; k < to; ++k) {
        const std::int64_t col = strip.columns[k];
        // Rows of a damaged file may be unsorted: nothing outside the row's upper part is written.
        if (col < row || col >= bins_.last) continue;
        const Eigen::Index c = col - bins_.first;
        if (c < next) {
            out[c] += strip.values[k];
            continue;
        }
        std::fill(out + next, out + c, 0.0);
        out[c] = strip.values[k];
        next = c + 1;
    }
    std::fill(out + next, out + n, 0.0);
    if (weights_.empty()) return;
    const double row_weight = weights_[static_cast<std::size_t>(i)];
    for (Eigen::Index c = i; c < n; ++c) out[c] *= row_weight * weights_[static_cast<std::size_t>(c)];
}

// Tiles keep the few rows read and the rows written in cache.
void SymmetricFill::mirror_rows(std::int64_t first_row, std::int64_t last_row) const {
    constexpr Eigen::Index tile = 64;
    const Eigen::Index first = std::max(first_row, bins_.first) - bins_.first;
    const Eigen::Index last = std::min(last_row, bins_.last) - bins_.first;
    const Eigen::Index n = bins_.size();
    if (first >= last) return;
    for (Eigen::Index r0 = first + 1; r0 < n; r0 += tile) {
        const Eigen::Index r1 = std::min(r0 + tile, n);
        for (Eigen::Index c0 = first; c0 < std::min(last, r1 - 1); c0 += tile) {
            const Eigen::Index c1 = std::min(c0 + tile, last);
            for (Eigen::Index r = r0; r < r1; ++r)
                for (Eigen::Index c = c0; c < std::min(c1, r); ++c) matrix_(r, c) = matrix_(c, r);
        }
    }
}

FilledRows::FilledRows(BinRange bins, std::int64_t min_rows)
    : filled_(bins.first), handed_(bins.first), min_rows_(min_rows) {}

BinRange FilledRows::add(std::int64_t first_row, std::int64_t last_row) {
    const std::lock_guard lock(mutex_);
    waiting_.emplace(first_row, last_row);
    for (auto next = waiting_.find(filled_); next != waiting_.end(); next = waiting_.find(filled_)) {
        filled_ = next->second;
        waiting_.erase(next);
    }
    if (filled_ - handed_ < min_rows_) return {handed_, handed_};
    return {std::exchange(handed_, filled_), filled_};
}

BinRange FilledRows::rest() {
    const std::lock_guard lock(mutex_);
    return {std::exchange(handed_, filled_), filled_};
}

}  // namespace cooler::detail
