#pragma once
// Walks the pixels of one block (a bin range of rows against a bin range of columns) of a pixel table,
// reading only the rows the block needs.
#include <algorithm>
#include <cstdint>

#include "platform/cooler/cooler.h"

namespace cooler::detail {

// Stored pixels of the block go to `direct(row, col, value)`, in row order. With symmetric-upper storage
// the pixels below the diagonal are the stored ones reflected: they go to `mirrored(row, col, value)`,
// ordered by column. Rows and columns are global bin ids.
template <class Direct, class Mirrored>
void visit_block(const PixelTable& table, bool symmetric, BinRange rows, BinRange cols, Direct&& direct,
                 Mirrored&& mirrored) {
    if (rows.size() <= 0 || cols.size() <= 0) return;
    const auto& offsets = table.bin1_offset();
    // A stored pixel (i, j) with symmetric storage has i <= j, so no row past the smaller end matters.
    const std::int64_t last = symmetric ? std::min(rows.last, cols.last) : rows.last;
    const std::int64_t first = symmetric ? std::min(rows.first, cols.first) : rows.first;
    table.for_each_strip(first, last, [&](const PixelStrip& strip) {
        for (std::int64_t r = std::max(rows.first, strip.first_row); r < std::min(last, strip.last_row);
             ++r) {
            const std::int64_t lo = symmetric ? std::max(cols.first, r) : cols.first;
            const auto [from, to] = strip.row_span(offsets, r, lo, cols.last);
            for (std::size_t k = from; k < to; ++k) {
                const std::int64_t c = strip.columns[k];
                if (c >= lo && c < cols.last) direct(r, c, strip.values[k]);
            }
        }
        if (!symmetric) return;
        for (std::int64_t c = std::max(cols.first, strip.first_row); c < std::min(last, strip.last_row);
             ++c) {
            const std::int64_t lo = std::max(rows.first, c + 1);
            const auto [from, to] = strip.row_span(offsets, c, lo, rows.last);
            for (std::size_t k = from; k < to; ++k) {
                const std::int64_t r = strip.columns[k];
                if (r >= lo && r < rows.last) mirrored(r, c, strip.values[k]);
            }
        }
    });
}

}  // namespace cooler::detail
