#pragma once
// The pixel table of one cooler, read by strips of consecutive rows (bin1) through the bin1 offset index.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/cooler/buffer.h"

namespace cooler {

// Pixels of the rows [first_row, last_row): row r owns entries [row_begin(r), row_begin(r + 1)).
struct PixelStrip {
    std::int64_t first_row = 0;
    std::int64_t last_row = 0;
    std::int64_t first_pixel = 0;
    detail::Buffer<std::int64_t> columns;
    detail::Buffer<double> values;

    // Entries of row r whose column lies in [lo, hi); columns are sorted within a row (check_order).
    std::pair<std::size_t, std::size_t> row_span(const std::vector<std::int64_t>& bin1_offset, std::int64_t r,
                                                 std::int64_t lo, std::int64_t hi) const;
};

class PixelTable {
  public:
    PixelTable() = default;
    // Largest strip read in one piece, and most pixels kept between requests (16 bytes a pixel: 64 MB).
    static constexpr std::int64_t kStripPixels = std::int64_t{1} << 22;
    // Row strips kept at most: the blocks (i, j) and (j, i) of square storage need two. With more, each new
    // strip took fresh memory and the whole-genome assembly of symmetric files ran about 30 % slower.
    static constexpr std::size_t kKeptStrips = 2;
    // Pixels of a batch visited in parallel: decoded, a megabyte, they stay in a core's cache.
    static constexpr std::int64_t kBatchPixels = std::int64_t{1} << 16;

    // `pixels` is the cooler's pixels group inside `path` ("/resolutions/1000/pixels"); `bin1_offset` its
    // validated row index (nbins + 1 entries); `symmetric_upper` whether only the upper triangle is stored.
    PixelTable(std::string path, std::string pixels, std::vector<std::int64_t> bin1_offset,
               bool symmetric_upper, std::int64_t strip_pixels = kStripPixels);
    PixelTable(const PixelTable&) = default;
    PixelTable(PixelTable&&) = default;
    PixelTable& operator=(const PixelTable&) = default;
    PixelTable& operator=(PixelTable&&) = default;
    // Hands the buffers of its largest kept strip on to the next table that reads a strip: each plot opens
    // its file anew, and fresh buffers of tens of megabytes cost a page fault per page on first use.
    ~PixelTable();

    std::int64_t nnz() const { return bin1_offset_.back(); }
    const std::vector<std::int64_t>& bin1_offset() const { return bin1_offset_; }

    // Hands the rows [first_row, last_row) to `visit` in one or more strips. The strips of the last
    // kKeptStrips requests are kept, up to strip_pixels pixels in all, the one used longest ago giving way
    // first: the next request for the same rows (the block pairs of one chromosome, in either order and
    // either storage) reads nothing.
    void for_each_strip(std::int64_t first_row, std::int64_t last_row,
                        const std::function<void(const PixelStrip&)>& visit) const;
    // Whether the rows [first_row, last_row) are kept from an earlier request.
    bool keeps(std::int64_t first_row, std::int64_t last_row) const;

    // Hands the rows [first_row, last_row) to `visit` in batches of about `batch_pixels` pixels, decoded and
    // visited on several threads at once while this thread reads the next batches from the file; `visit`
    // must be safe to call concurrently for different batches. Nothing is kept: for a single pass over many
    // rows this saves writing and reading them again. Returns false, maybe having visited some batches, when
    // the pixel columns do not all decode here; the caller then reads the rows with for_each_strip.
    bool visit_in_parallel(std::int64_t first_row, std::int64_t last_row,
                           const std::function<void(const PixelStrip&)>& visit,
                           std::int64_t batch_pixels = kBatchPixels) const;

    // The sum of the "count" column over all pixels, which must all be in order as check_order requires.
    double count_sum() const;

    // Throws cooler::Error unless every row of the strip lists its columns as the Cooler format stores them:
    // bin ids of the matrix, strictly increasing, none left of the diagonal in symmetric-upper storage. Every
    // strip handed out has passed it, so every answer rests on the same pixels, or none.
    void check_order(const PixelStrip& strip) const;

  private:
    // The kept strip holding the rows [first_row, last_row), or kept_.end().
    std::list<PixelStrip>::iterator find_kept(std::int64_t first_row, std::int64_t last_row) const;
    // Reads the rows into `strip`, reusing its buffers.
    void read(std::int64_t first_row, std::int64_t last_row, PixelStrip& strip) const;
    // The end of the run of rows from `row` (before last_row) holding at most `pixels` pixels; at least one
    // row.
    std::int64_t run_end(std::int64_t row, std::int64_t last_row, std::int64_t pixels) const;

    std::string path_;
    std::string pixels_;
    std::vector<std::int64_t> bin1_offset_{0};
    bool symmetric_upper_ = true;
    std::int64_t strip_pixels_ = kStripPixels;
    mutable std::list<PixelStrip> kept_;  // most recently used first
};

}  // namespace cooler
