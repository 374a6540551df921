#pragma once
// Reads ranges of a one-dimensional column of a Cooler table. Chunked columns compressed the way Cooler
// writes them (deflate, optionally shuffled) are decoded here: HDF5 hands over the raw chunks, which are
// then inflated on a few threads at once. That costs a fraction of HDF5's general read path on the small
// chunks Cooler files use. Any other layout, filter or element type goes through H5Dread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cooler/hdf5_file.h"

namespace cooler::hdf5 {

class ColumnReader {
  public:
    ColumnReader(const File& file, std::string name);

    std::int64_t length() const { return length_; }
    void read(std::int64_t offset, std::int64_t count, std::int64_t* out) const;
    void read(std::int64_t offset, std::int64_t count, double* out) const;

    enum class Element { other, int32, int64, float32, float64 };

    // The stored bytes of chunks [first, last) and which filters each one skipped.
    struct RawChunks {
        std::vector<unsigned char> bytes;
        std::vector<std::size_t> begin;  // chunk k occupies [begin[k], begin[k + 1])
        std::vector<std::uint32_t> skipped;
        std::vector<bool> missing;  // HDF5 could not hand the chunk over raw
    };

  private:
    template <class T>
    void read_range(std::int64_t offset, std::int64_t count, T* out) const;
    RawChunks read_raw(std::int64_t first, std::int64_t last) const;
    void inspect_layout();

    const File& file_;
    std::string name_;
    DatasetHandle dataset_;
    std::int64_t length_ = 0;
    std::int64_t chunk_ = 0;  // elements per chunk; 0 when the column is read the general way
    Element element_ = Element::other;
    std::size_t element_size_ = 0;
    std::vector<H5Z_filter_t> filters_;  // in the order they were applied when writing
};

}  // namespace cooler::hdf5
