#include "platform/cooler/pixel_table.h"

#include <algorithm>

#include "platform/cooler/column_reader.h"
#include "platform/cooler/hdf5_file.h"
#include "platform/cooler/huge_pages.h"

namespace cooler {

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
                       std::int64_t strip_pixels)
    : path_(std::move(path)),
      pixels_(std::move(pixels)),
      bin1_offset_(std::move(bin1_offset)),
      strip_pixels_(std::max<std::int64_t>(strip_pixels, 1)) {}

void PixelTable::for_each_strip(std::int64_t first_row, std::int64_t last_row,
                                const std::function<void(const PixelStrip&)>& visit) const {
    if (first_row >= last_row) return;
    if (kept_ && kept_->first_row <= first_row && last_row <= kept_->last_row) {
        visit(*kept_);
        return;
    }
    const auto offset = [this](std::int64_t row) { return bin1_offset_[static_cast<std::size_t>(row)]; };
    if (offset(last_row) - offset(first_row) <= strip_pixels_) {
        kept_.reset();
        kept_ = read(first_row, last_row);
        visit(*kept_);
        return;
    }
    for (std::int64_t row = first_row; row < last_row;) {
        const auto limit = std::upper_bound(bin1_offset_.begin() + row + 1,
                                            bin1_offset_.begin() + last_row + 1, offset(row) + strip_pixels_);
        const std::int64_t end =
            std::max(row + 1, static_cast<std::int64_t>(limit - bin1_offset_.begin()) - 1);
        visit(read(row, end));
        row = end;
    }
}

PixelStrip PixelTable::read(std::int64_t first_row, std::int64_t last_row) const {
    const hdf5::File file(path_);
    PixelStrip strip;
    strip.first_row = first_row;
    strip.last_row = last_row;
    strip.first_pixel = bin1_offset_[static_cast<std::size_t>(first_row)];
    const std::int64_t count = bin1_offset_[static_cast<std::size_t>(last_row)] - strip.first_pixel;
    const auto allocate = [count](auto& column) {
        column.reserve(static_cast<std::size_t>(count));
        detail::advise_huge_pages(column.data(), column.capacity() * sizeof(column.front()));
        column.resize(static_cast<std::size_t>(count));
    };
    allocate(strip.columns);
    allocate(strip.values);
    hdf5::ColumnReader(file, pixels_ + "/bin2_id").read(strip.first_pixel, count, strip.columns.data());
    hdf5::ColumnReader(file, pixels_ + "/count").read(strip.first_pixel, count, strip.values.data());
    return strip;
}

double PixelTable::count_sum() const {
    const hdf5::File file(path_);
    const hdf5::ColumnReader counts(file, pixels_ + "/count");
    std::vector<double> piece;
    double sum = 0;
    for (std::int64_t first = 0; first < nnz(); first += strip_pixels_) {
        const std::int64_t count = std::min(strip_pixels_, nnz() - first);
        piece.resize(static_cast<std::size_t>(count));
        counts.read(first, count, piece.data());
        for (double value : piece) sum += value;
    }
    return sum;
}

}  // namespace cooler
