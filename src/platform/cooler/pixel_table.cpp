/*
 * Reads the bin2_id and count columns of a range of rows, checks their order and passes them to a
 * caller's function. for_each_strip answers from the kept strips where it can; otherwise read
 * fills a strip, which is kept if it fits the pixel budget and passed on piece by piece if not.
 * visit_in_parallel leaves the kept strips alone: a BatchPipeline reads raw chunks on the calling
 * thread while several threads decode, check and visit them. Rows become pixel positions through
 * bin1_offset_, and one mutex-guarded spare strip carries buffers from table to table.
 */
#include "platform/cooler/pixel_table.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/cooler/column_reader.h"
#include "platform/cooler/error.h"
#include "platform/cooler/hdf5_file.h"
#include "platform/cooler/huge_pages.h"
#include "platform/cooler/parallel.h"

namespace cooler {

namespace {

// Rows handed to the decoding threads once the reading thread has read their raw chunks.
struct Batch {
    std::int64_t first_row = 0;
    std::int64_t last_row = 0;
    hdf5::ColumnReader::RawChunks columns;
    hdf5::ColumnReader::RawChunks values;
    // Set once by the reading thread, after which the chunks belong to the thread that took the
    // batch. An atomic cannot be moved, so the vector of batches is built at its final size.
    std::atomic<bool> ready{false};
};

// Reads batches of rows on one thread while all threads decode and visit them, each batch once.
class BatchPipeline {
  public:
    BatchPipeline(const PixelTable& table, const hdf5::ColumnReader& bin2, const hdf5::ColumnReader& count,
                  std::vector<Batch>& batches)
        : table_(table), bin2_(bin2), count_(count), bin1_offset_(table.bin1_offset()), batches_(batches) {}

    // HDF5 is called from this thread only. Every batch is released, read or not, so no thread waits forever.
    void read_all() {
        std::exception_ptr error;
        for (Batch& batch : batches_) {
            if (!failed_ && !error) {
                try {
                    read(batch);
                } catch (...) {
                    error = std::current_exception();
                    // Set before the batch is released below, so a thread woken for a batch
                    // without chunks sees the failure and leaves. The loop goes on only to release
                    // the remaining batches; the error is rethrown after it.
                    failed_ = true;
                }
            }
            batch.ready = true;
            batch.ready.notify_all();
        }
        if (error) std::rethrow_exception(error);
    }

    // Takes the next batch not taken yet until none is left or one fails to decode.
    void decode_and_visit(const std::function<void(const PixelStrip&)>& visit) {
        PixelStrip strip;
        hdf5::DecodeBuffers buffers;
        // The atomic increment gives each index to one thread only. It may run past the last
        // batch, once for each thread that finds nothing left.
        for (std::size_t k = next_++; k < batches_.size() && !failed_; k = next_++) {
            Batch& batch = batches_[k];
            batch.ready.wait(false);
            // failed_ is tested again because it may have been set during the wait, when the
            // chunks of this batch were perhaps never read. A refused decode is no exception: it
            // stops the other threads and makes visit_in_parallel return false.
            if (failed_ || !decode(batch, strip, buffers)) {
                failed_ = true;
                return;
            }
            try {
                table_.check_order(strip);
            } catch (...) {
                // Stops the other threads early; the exception itself reaches the caller through
                // run_parts.
                failed_ = true;
                throw;
            }
            visit(strip);
            // The vector of batches lives until the whole pass ends, so the raw chunks are dropped
            // here rather than piling up over all rows.
            batch.columns = {};
            batch.values = {};
        }
    }

    bool failed() const { return failed_; }

  private:
    std::int64_t offset(std::int64_t row) const { return bin1_offset_[static_cast<std::size_t>(row)]; }

    void read(Batch& batch) const {
        const std::int64_t n = offset(batch.last_row) - offset(batch.first_row);
        batch.columns = bin2_.read_raw(offset(batch.first_row), n);
        batch.values = count_.read_raw(offset(batch.first_row), n);
    }

    bool decode(const Batch& batch, PixelStrip& strip, hdf5::DecodeBuffers& buffers) const {
        strip.first_row = batch.first_row;
        strip.last_row = batch.last_row;
        // Offsets count pixels from the start of the table; first_pixel is what turns them into
        // indices of the strip's own buffers.
        strip.first_pixel = offset(batch.first_row);
        const std::int64_t n = offset(batch.last_row) - strip.first_pixel;
        strip.columns.resize(static_cast<std::size_t>(n));
        strip.values.resize(static_cast<std::size_t>(n));
        return bin2_.decode(batch.columns, strip.first_pixel, n, strip.columns.data(), buffers) &&
               count_.decode(batch.values, strip.first_pixel, n, strip.values.data(), buffers);
    }

    const PixelTable& table_;
    const hdf5::ColumnReader& bin2_;
    const hdf5::ColumnReader& count_;
    const std::vector<std::int64_t>& bin1_offset_;
    std::vector<Batch>& batches_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
};

// The buffers of one strip whose table is gone, kept for the next table: at most one strip's worth.
std::mutex spare_mutex;
PixelStrip spare_strip;

void give_spare(PixelStrip strip) {
    const std::lock_guard lock(spare_mutex);
    // Only a larger buffer replaces the spare, so many small tables cannot push out the one worth
    // reusing.
    if (strip.columns.capacity() > spare_strip.columns.capacity()) spare_strip = std::move(strip);
}

PixelStrip take_spare() {
    const std::lock_guard lock(spare_mutex);
    return std::exchange(spare_strip, PixelStrip{});
}

}  // namespace

// Row r must lie in the strip. The result indexes columns and values alike, relative to
// first_pixel: with first_pixel 100, offsets 104 and 108 for the row and columns 7, 9, 12, 20
// there, lo = 9 and hi = 20 give {5, 7}. An empty row gives two equal indices.
std::pair<std::size_t, std::size_t> PixelStrip::row_span(const std::vector<std::int64_t>& bin1_offset,
                                                         std::int64_t r, std::int64_t lo,
                                                         std::int64_t hi) const {
    const auto begin = columns.begin() + (bin1_offset[static_cast<std::size_t>(r)] - first_pixel);
    const auto end = columns.begin() + (bin1_offset[static_cast<std::size_t>(r) + 1] - first_pixel);
    const auto from = std::lower_bound(begin, end, lo);
    const auto to = std::lower_bound(from, end, hi);
    return {static_cast<std::size_t>(from - columns.begin()), static_cast<std::size_t>(to - columns.begin())};
}

PixelTable::PixelTable(std::string path, std::string pixels, std::vector<std::int64_t> bin1_offset,
                       bool symmetric_upper, std::int64_t strip_pixels)
    : path_(std::move(path)),
      pixels_(std::move(pixels)),
      bin1_offset_(std::move(bin1_offset)),
      symmetric_upper_(symmetric_upper),
      strip_pixels_(std::max<std::int64_t>(strip_pixels, 1)) {}

PixelTable::~PixelTable() {
    const auto largest = std::max_element(
        kept_.begin(), kept_.end(),
        [](const PixelStrip& a, const PixelStrip& b) { return a.columns.capacity() < b.columns.capacity(); });
    if (largest != kept_.end()) give_spare(std::move(*largest));
}

// Finds the first offset beyond the budget and steps back one row. With offsets 0, 3, 5, 9, row 0
// and last_row 3, a budget of 5 stops at offset 9, index 3, and returns 2: two rows, 5 pixels. A
// budget of 2 would step back to row 0 itself, so the maximum returns 1 and row 0 goes alone with
// its 3 pixels. That minimum of one row lets the loops calling this advance.
std::int64_t PixelTable::run_end(std::int64_t row, std::int64_t last_row, std::int64_t pixels) const {
    const auto limit = std::upper_bound(bin1_offset_.begin() + row + 1, bin1_offset_.begin() + last_row + 1,
                                        bin1_offset_[static_cast<std::size_t>(row)] + pixels);
    return std::max(row + 1, static_cast<std::int64_t>(limit - bin1_offset_.begin()) - 1);
}

std::list<PixelStrip>::iterator PixelTable::find_kept(std::int64_t first_row, std::int64_t last_row) const {
    // Containment is enough, so a kept strip may hold more rows than were asked for, and
    // for_each_strip passes it on whole: visitors must clip to their own rows, as
    // SymmetricFill::fill_rows does.
    return std::find_if(kept_.begin(), kept_.end(), [&](const PixelStrip& strip) {
        return strip.first_row <= first_row && last_row <= strip.last_row;
    });
}

bool PixelTable::keeps(std::int64_t first_row, std::int64_t last_row) const {
    return find_kept(first_row, last_row) != kept_.end();
}

void PixelTable::for_each_strip(std::int64_t first_row, std::int64_t last_row,
                                const std::function<void(const PixelStrip&)>& visit) const {
    if (first_row >= last_row) return;
    if (const auto kept = find_kept(first_row, last_row); kept != kept_.end()) {
        // Relinks the node at the front without copying pixels. This order decides which strip
        // gives way first. No lock guards the list, so calls on one table must not overlap.
        kept_.splice(kept_.begin(), kept_, kept);
        visit(kept_.front());
        return;
    }
    const auto offset = [this](std::int64_t row) { return bin1_offset_[static_cast<std::size_t>(row)]; };
    const std::int64_t pixels = offset(last_row) - offset(first_row);
    if (pixels <= strip_pixels_) {
        // Room is made from the strips used longest ago, whose buffers then take the new rows.
        std::int64_t kept_pixels = 0;
        for (const PixelStrip& strip : kept_) kept_pixels += static_cast<std::int64_t>(strip.columns.size());
        PixelStrip strip;
        // With a budget of 10, kept strips of 4 and 5 pixels and 3 more wanted, 12 is too many:
        // the 5 at the back goes, and 4 + 3 fits. If several strips go, the buffers of the last
        // one removed are reused.
        while (!kept_.empty() && (kept_pixels + pixels > strip_pixels_ || kept_.size() >= kKeptStrips)) {
            kept_pixels -= static_cast<std::int64_t>(kept_.back().columns.size());
            strip = std::move(kept_.back());
            kept_.pop_back();
        }
        if (strip.columns.capacity() == 0) strip = take_spare();
        // The strip joins the list only after read has filled and checked it, so an exception
        // leaves no half-read strip to be found later.
        read(first_row, last_row, strip);
        kept_.push_front(std::move(strip));
        visit(kept_.front());
        return;
    }
    // Too large to keep: one strip is refilled for each run, so a visitor must not hold on to its
    // contents after returning.
    PixelStrip piece;
    for (std::int64_t row = first_row; row < last_row;) {
        const std::int64_t end = run_end(row, last_row, strip_pixels_);
        read(row, end, piece);
        visit(piece);
        row = end;
    }
}

bool PixelTable::visit_in_parallel(std::int64_t first_row, std::int64_t last_row,
                                   const std::function<void(const PixelStrip&)>& visit,
                                   std::int64_t batch_pixels) const {
    if (first_row >= last_row) return true;
    const hdf5::File file(path_);
    const hdf5::ColumnReader bin2(file, pixels_ + "/bin2_id");
    const hdf5::ColumnReader count(file, pixels_ + "/count");
    // Asked before any batch is visited, so a caller falling back from here has nothing to undo.
    if (!bin2.decodes<std::int64_t>() || !count.decodes<double>()) return false;
    // Batch k covers the rows from bounds[k] to bounds[k + 1], so the batches adjoin without gap
    // or overlap.
    std::vector<std::int64_t> bounds{first_row};
    while (bounds.back() < last_row) bounds.push_back(run_end(bounds.back(), last_row, batch_pixels));
    std::vector<Batch> batches(bounds.size() - 1);
    for (std::size_t k = 0; k < batches.size(); ++k) {
        batches[k].first_row = bounds[k];
        batches[k].last_row = bounds[k + 1];
    }
    BatchPipeline pipeline(*this, bin2, count, batches);
    const auto parts =
        std::min<std::int64_t>(detail::thread_count(), static_cast<std::int64_t>(batches.size()));
    detail::run_parts(parts, [&](std::int64_t part) {
        // Part 0 runs on the calling thread and joins the decoding once all batches are read.
        if (part == 0) pipeline.read_all();
        pipeline.decode_and_visit(visit);
    });
    // Read and order errors have already been rethrown by run_parts, so false here means that a
    // chunk did not decode.
    return !pipeline.failed();
}

void PixelTable::read(std::int64_t first_row, std::int64_t last_row, PixelStrip& strip) const {
    const hdf5::File file(path_);
    strip.first_row = first_row;
    strip.last_row = last_row;
    strip.first_pixel = bin1_offset_[static_cast<std::size_t>(first_row)];
    const std::int64_t count = bin1_offset_[static_cast<std::size_t>(last_row)] - strip.first_pixel;
    const auto allocate = [count](auto& column) {
        if (column.capacity() < static_cast<std::size_t>(count)) {
            column.clear();  // nothing to copy into the larger buffer
            column.reserve(static_cast<std::size_t>(count));
            // Advised before the read first writes to the pages, since it is that first touch
            // which is costly. The sizeof does not evaluate front(), so the empty column is not
            // accessed.
            detail::advise_huge_pages(column.data(), column.capacity() * sizeof(column.front()));
        }
        column.resize(static_cast<std::size_t>(count));
    };
    allocate(strip.columns);
    allocate(strip.values);
    hdf5::ColumnReader(file, pixels_ + "/bin2_id").read(strip.first_pixel, count, strip.columns.data());
    hdf5::ColumnReader(file, pixels_ + "/count").read(strip.first_pixel, count, strip.values.data());
    check_order(strip);
}

double PixelTable::count_sum() const {
    double sum = 0;
    const std::int64_t rows = static_cast<std::int64_t>(bin1_offset_.size()) - 1;
    // One strip is refilled throughout and the kept strips stay as they are, so summing a whole
    // table does not evict the rows in use.
    PixelStrip piece;
    for (std::int64_t row = 0; row < rows;) {
        const std::int64_t end = run_end(row, rows, strip_pixels_);
        read(row, end, piece);
        for (const double value : piece.values) sum += value;
        row = end;
    }
    return sum;
}

void PixelTable::check_order(const PixelStrip& strip) const {
    const std::int64_t bins = static_cast<std::int64_t>(bin1_offset_.size()) - 1;
    const auto refuse = [&](std::int64_t row, const std::string& why) {
        throw Error("The pixel table " + pixels_ + " of " + path_ + " is not in Cooler order: row " +
                    std::to_string(row) + " " + why + ".");
    };
    for (std::int64_t r = strip.first_row; r < strip.last_row; ++r) {
        const auto begin =
            static_cast<std::size_t>(bin1_offset_[static_cast<std::size_t>(r)] - strip.first_pixel);
        const auto end =
            static_cast<std::size_t>(bin1_offset_[static_cast<std::size_t>(r) + 1] - strip.first_pixel);
        // An empty row has no first or last entry to look at.
        if (begin == end) continue;
        // The first column is held against this bound, the last against the bin count, and the
        // strict increase covers those between. In symmetric-upper storage with 5 bins, row 2 may
        // list 2, 4 but neither 1, 4 nor 3, 3.
        const std::int64_t lowest = symmetric_upper_ ? r : 0;
        if (strip.columns[begin] < lowest)
            refuse(r, symmetric_upper_ ? "holds a pixel below the diagonal of a symmetric-upper matrix"
                                       : "holds a negative bin id");
        if (strip.columns[end - 1] >= bins) refuse(r, "holds a bin id past the last bin");
        for (std::size_t k = begin + 1; k < end; ++k)
            if (strip.columns[k] <= strip.columns[k - 1])
                refuse(r, "lists its bin2_id values out of order or twice");
    }
}

}  // namespace cooler
