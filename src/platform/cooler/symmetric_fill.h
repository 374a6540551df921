#pragma once
// Writes the dense matrix of a run of bins against itself from symmetric-upper pixels: the upper part of each
// row (diagonal included) from the row's pixels, the lower triangle as the mirror of the upper one. Each cell
// is written once, so the matrix needs no clearing first, and rows filled on different threads never share a
// cell.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/cooler/cooler.h"
#include "platform/cooler/pixel_table.h"
#include "platform/numeric/matrix.h"

namespace cooler::detail {

class SymmetricFill {
  public:
    // `matrix` is bins.size() square; `weights` holds the balancing weight of each bin, or nothing for raw
    // counts. All are referenced, not copied.
    SymmetricFill(numeric::Matrix& matrix, BinRange bins, const std::vector<double>& weights,
                  const std::vector<std::int64_t>& bin1_offset);

    // The upper part of the rows of `strip` that lie among the bins.
    void fill_rows(const PixelStrip& strip) const;
    // The cells below the diagonal that mirror the upper part of rows [first_row, last_row) (bin ids), which
    // must be filled: the matrix's columns [first_row, last_row) under the diagonal.
    void mirror_rows(std::int64_t first_row, std::int64_t last_row) const;

  private:
    void fill_row(std::int64_t row, const PixelStrip& strip) const;

    numeric::Matrix& matrix_;
    BinRange bins_;
    const std::vector<double>& weights_;
    const std::vector<std::int64_t>& bin1_offset_;
};

// The rows of a block filled so far while batches of rows finish in any order on several threads. Hands out
// the filled rows from the top in runs of at least `min_rows`, to be mirrored: a run that long writes each
// row below it in one stretch of min_rows cells, where the few rows of a single batch would write short
// pieces.
class FilledRows {
  public:
    FilledRows(BinRange bins, std::int64_t min_rows);

    // Records rows [first_row, last_row) as filled; returns the rows now to mirror, often none.
    BinRange add(std::int64_t first_row, std::int64_t last_row);
    // The filled rows not handed out yet, once every batch is added.
    BinRange rest();

  private:
    std::mutex mutex_;
    std::map<std::int64_t, std::int64_t> waiting_;  // runs [first, last) filled below an unfilled one
    std::int64_t filled_;                           // rows before it are all filled
    std::int64_t handed_;                           // rows before it are handed out
    std::int64_t min_rows_;
};

}  // namespace cooler::detail
