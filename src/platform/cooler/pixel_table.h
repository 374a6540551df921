#pragma once
// The pixel table of one cooler, read by strips of consecutive rows (bin1) through the bin1 offset index.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cooler {

// Pixels of the rows [first_row, last_row): row r owns entries [row_begin(r), row_begin(r + 1)).
struct PixelStrip {
    std::int64_t first_row = 0;
    std::int64_t last_row = 0;
    std::int64_t first_pixel = 0;
    std::vector<std::int64_t> columns;
    std::vector<double> values;

    // Entries of row r whose column lies in [lo, hi); columns are sorted within a row.
    std::pair<std::size_t, std::size_t> row_span(const std::vector<std::int64_t>& bin1_offset, std::int64_t r,
                                                 std::int64_t lo, std::int64_t hi) const;
};

class PixelTable {
  public:
    PixelTable() = default;
    // Largest strip read in one piece and kept between requests (16 bytes a pixel, so at most 64 MB kept).
    static constexpr std::int64_t kStripPixels = std::int64_t{1} << 22;

    // `pixels` is the cooler's pixels group inside `path` ("/resolutions/1000/pixels"); `bin1_offset` its
    // validated row index (nbins + 1 entries).
    PixelTable(std::string path, std::string pixels, std::vector<std::int64_t> bin1_offset,
               std::int64_t strip_pixels = kStripPixels);

    std::int64_t nnz() const { return bin1_offset_.back(); }
    const std::vector<std::int64_t>& bin1_offset() const { return bin1_offset_; }

    // Hands the rows [first_row, last_row) to `visit` in one or more strips. A strip that fits in memory is
    // kept, so the next request for the same rows (the block pairs of one chromosome) reads nothing.
    void for_each_strip(std::int64_t first_row, std::int64_t last_row,
                        const std::function<void(const PixelStrip&)>& visit) const;

    // The sum of the "count" column over all pixels.
    double count_sum() const;

  private:
    PixelStrip read(std::int64_t first_row, std::int64_t last_row) const;

    std::string path_;
    std::string pixels_;
    std::vector<std::int64_t> bin1_offset_{0};
    std::int64_t strip_pixels_ = kStripPixels;
    mutable std::optional<PixelStrip> kept_;
};

}  // namespace cooler
