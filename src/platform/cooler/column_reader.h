#pragma once
// Reads ranges of a one-dimensional column of a Cooler table. Chunked columns compressed the way Cooler
// writes them (deflate, optionally shuffled) are decoded here: HDF5 hands over the raw chunks, which are
// then inflated with libdeflate, on several threads when there are many. That costs a fraction of HDF5's
// general read path on the small chunks Cooler files use. Any other layout, filter or element type goes
// through H5Dread.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/cooler/buffer.h"
#include "platform/cooler/hdf5_file.h"

struct libdeflate_decompressor;

namespace cooler::hdf5 {

// Scratch space of one decoding thread: a decompressor and buffers reused from chunk to chunk.
class DecodeBuffers {
  public:
    DecodeBuffers();

  private:
    friend class ColumnReader;
    struct FreeDecompressor {
        void operator()(libdeflate_decompressor* decompressor) const;
    };
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater_;
    detail::Buffer<unsigned char> first_;
    detail::Buffer<unsigned char> second_;
};

class ColumnReader {
  public:
    ColumnReader(const File& file, std::string name);

    std::int64_t length() const { return length_; }
    void read(std::int64_t offset, std::int64_t count, std::int64_t* out) const;
    void read(std::int64_t offset, std::int64_t count, double* out) const;

    // The stored bytes of a run of chunks and which filters each one skipped.
    struct RawChunks {
        std::int64_t first = 0;  // index of the first chunk in the column
        detail::Buffer<unsigned char> bytes;
        std::vector<std::size_t> begin;  // chunk first + k occupies [begin[k], begin[k + 1])
        std::vector<std::uint32_t> skipped;
        std::vector<bool> missing;  // HDF5 could not hand the chunk over raw
    };

    // Whether elements decode from raw chunks into T. Reals are not decoded into integers here: HDF5's
    // conversion decides what such a column means.
    template <class T>
    bool decodes() const {
        return chunk_ > 0 &&
               (std::is_floating_point_v<T> || element_ == Element::int32 || element_ == Element::int64);
    }
    // The chunks holding elements [offset, offset + count), as HDF5 hands them over. Calls HDF5: one thread
    // at a time.
    RawChunks read_raw(std::int64_t offset, std::int64_t count) const;
    // The same into `raw`, whose buffers are reused.
    void read_raw(std::int64_t offset, std::int64_t count, RawChunks& raw) const;
    // Decodes elements [offset, offset + count), which `raw` must hold, on any thread that brings its own
    // buffers. False when a chunk is missing or does not decode; `out` is then partly written.
    bool decode(const RawChunks& raw, std::int64_t offset, std::int64_t count, std::int64_t* out,
                DecodeBuffers& buffers) const;
    bool decode(const RawChunks& raw, std::int64_t offset, std::int64_t count, double* out,
                DecodeBuffers& buffers) const;

    enum class Element { other, int32, int64, float32, float64 };

  private:
    template <class T>
    void read_range(std::int64_t offset, std::int64_t count, T* out) const;
    template <class T>
    bool decode_range(const RawChunks& raw, std::int64_t offset, std::int64_t count, T* out,
                      DecodeBuffers& buffers) const;
    // The element bytes of chunk k of `raw`, or nullptr when it is missing or does not decode to a chunk.
    const unsigned char* decode_chunk(const RawChunks& raw, std::size_t k, DecodeBuffers& buffers) const;
    // Converts the elements of chunk `index` that lie in [offset, end) into out (which holds element offset).
    template <class T>
    void convert_chunk(const unsigned char* bytes, std::int64_t index, std::int64_t offset, std::int64_t end,
                       T* out) const;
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
