#include "platform/cooler/column_reader.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/cooler/parallel.h"

namespace cooler::hdf5 {

namespace {

// Chunks a thread must have to decode before another thread is started.
constexpr std::int64_t kChunksPerThread = 16;

// Undoes HDF5's shuffle filter: byte b of element i was stored at b * n + i. Writing element by element
// keeps the output sequential; a known element size lets the compiler unroll the inner loop.
template <std::size_t Size>
void unshuffle(const unsigned char* in, std::size_t n, unsigned char* out) {
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t b = 0; b < Size; ++b) out[i * Size + b] = in[b * n + i];
}

template <class Source, class T>
void convert(const unsigned char* bytes, std::int64_t n, T* out) {
    for (std::int64_t i = 0; i < n; ++i) {
        Source value;
        std::memcpy(&value, bytes + i * static_cast<std::int64_t>(sizeof(Source)), sizeof(Source));
        out[i] = static_cast<T>(value);
    }
}

template <class T>
void convert_elements(ColumnReader::Element element, const unsigned char* bytes, std::int64_t n, T* out) {
    switch (element) {
        case ColumnReader::Element::int32:
            return convert<std::int32_t>(bytes, n, out);
        case ColumnReader::Element::int64:
            return convert<std::int64_t>(bytes, n, out);
        case ColumnReader::Element::float32:
            return convert<float>(bytes, n, out);
        case ColumnReader::Element::float64:
            return convert<double>(bytes, n, out);
        case ColumnReader::Element::other:
            return;
    }
}

// Undoes one filter of a chunk of `bytes` bytes into out; false when the input is not such a chunk.
bool undo_filter(H5Z_filter_t filter, const unsigned char* in, std::size_t size, unsigned char* out,
                 std::size_t bytes, std::size_t element_size, libdeflate_decompressor* inflater) {
    if (filter == H5Z_FILTER_DEFLATE) {
        // HDF5 stores deflated chunks as zlib streams; without a size out, libdeflate insists on all bytes.
        return libdeflate_zlib_decompress(inflater, in, size, out, bytes, nullptr) == LIBDEFLATE_SUCCESS;
    }
    if (size != bytes) return false;
    if (element_size == 8) {
        unshuffle<8>(in, bytes / 8, out);
    } else if (element_size == 4) {
        unshuffle<4>(in, bytes / 4, out);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void DecodeBuffers::FreeDecompressor::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

DecodeBuffers::DecodeBuffers() : inflater_(libdeflate_alloc_decompressor()) {
    if (!inflater_) throw std::bad_alloc();
}

ColumnReader::ColumnReader(const File& file, std::string name)
    : file_(file), name_(std::move(name)), dataset_(file.open_dataset(name_)) {
    length_ = file.length(dataset_, name_);
    inspect_layout();
}

void ColumnReader::inspect_layout() {
    const PropertyListHandle plist(H5Dget_create_plist(dataset_.get()));
    if (!plist.valid() || H5Pget_layout(plist.get()) != H5D_CHUNKED) return;
    hsize_t chunk = 0;
    if (H5Pget_chunk(plist.get(), 1, &chunk) != 1 || chunk == 0) return;
    const int n_filters = H5Pget_nfilters(plist.get());
    for (int i = 0; i < n_filters; ++i) {
        unsigned flags = 0;
        unsigned values[8];
        std::size_t n_values = 8;
        const H5Z_filter_t filter = H5Pget_filter2(plist.get(), static_cast<unsigned>(i), &flags, &n_values,
                                                   values, 0, nullptr, nullptr);
        if (filter != H5Z_FILTER_DEFLATE && filter != H5Z_FILTER_SHUFFLE) return;
        filters_.push_back(filter);
    }
    const DatatypeHandle type(H5Dget_type(dataset_.get()));
    const std::pair<hid_t, Element> known[] = {{H5T_NATIVE_INT32, Element::int32},
                                               {H5T_NATIVE_INT64, Element::int64},
                                               {H5T_NATIVE_FLOAT, Element::float32},
                                               {H5T_NATIVE_DOUBLE, Element::float64}};
    for (const auto& [native, element] : known) {
        if (type.valid() && H5Tequal(type.get(), native) > 0) {
            element_ = element;
            element_size_ = H5Tget_size(native);
            chunk_ = static_cast<std::int64_t>(chunk);
        }
    }
}

ColumnReader::RawChunks ColumnReader::read_raw(std::int64_t offset, std::int64_t count) const {
    RawChunks raw;
    read_raw(offset, count, raw);
    return raw;
}

void ColumnReader::read_raw(std::int64_t offset, std::int64_t count, RawChunks& raw) const {
    raw.first = 0;
    raw.bytes.clear();
    raw.begin.clear();
    raw.skipped.clear();
    raw.missing.clear();
    if (count <= 0 || chunk_ == 0) return;
    raw.first = offset / chunk_;
    const auto n = static_cast<std::size_t>((offset + count - 1) / chunk_ + 1 - raw.first);
    // Room for the chunks at their decoded size, which deflate seldom exceeds: the bytes are then written
    // once instead of copied through every doubling of the buffer. Room never written costs nothing.
    raw.bytes.reserve(n * static_cast<std::size_t>(chunk_) * element_size_);
    raw.begin.assign(n + 1, 0);
    raw.skipped.assign(n, 0);
    raw.missing.assign(n, false);
    // Each chunk's size is asked right before the chunk is read: HDF5 then finds it the second time in the
    // one-chunk index cache instead of searching its B-tree again.
    for (std::size_t k = 0; k < n; ++k) {
        const auto at = static_cast<hsize_t>((raw.first + static_cast<std::int64_t>(k)) * chunk_);
        const std::size_t begin = raw.bytes.size();
        hsize_t stored = 0;
        if (H5Dget_chunk_storage_size(dataset_.get(), &at, &stored) < 0 || stored == 0) {
            raw.missing[k] = true;
        } else {
            raw.bytes.resize(begin + stored);
            if (H5Dread_chunk(dataset_.get(), H5P_DEFAULT, &at, &raw.skipped[k], raw.bytes.data() + begin) <
                0) {
                raw.missing[k] = true;
                raw.bytes.resize(begin);
            }
        }
        raw.begin[k + 1] = raw.bytes.size();
    }
}

const unsigned char* ColumnReader::decode_chunk(const RawChunks& raw, std::size_t k,
                                                DecodeBuffers& buffers) const {
    if (raw.missing[k]) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(chunk_) * element_size_;
    const unsigned char* data = raw.bytes.data() + raw.begin[k];
    std::size_t size = raw.begin[k + 1] - raw.begin[k];
    detail::Buffer<unsigned char>* target = &buffers.first_;
    for (std::size_t i = filters_.size(); i-- > 0;) {
        if (raw.skipped[k] & (1u << i)) continue;
        target->resize(bytes);
        if (!undo_filter(filters_[i], data, size, target->data(), bytes, element_size_,
                         buffers.inflater_.get()))
            return nullptr;
        data = target->data();
        size = bytes;
        target = target == &buffers.first_ ? &buffers.second_ : &buffers.first_;
    }
    return size == bytes ? data : nullptr;
}

template <class T>
void ColumnReader::convert_chunk(const unsigned char* bytes, std::int64_t index, std::int64_t offset,
                                 std::int64_t end, T* out) const {
    const std::int64_t chunk_first = index * chunk_;
    const std::int64_t from = std::max(offset, chunk_first);
    const std::int64_t to = std::min(end, chunk_first + chunk_);
    convert_elements(element_, bytes + (from - chunk_first) * static_cast<std::int64_t>(element_size_),
                     to - from, out + (from - offset));
}

template <class T>
bool ColumnReader::decode_range(const RawChunks& raw, std::int64_t offset, std::int64_t count, T* out,
                                DecodeBuffers& buffers) const {
    if (count <= 0) return true;
    if (!decodes<T>()) return false;
    const std::int64_t end = offset + count;
    const std::int64_t first = offset / chunk_;
    const std::int64_t last = (end - 1) / chunk_ + 1;
    if (first < raw.first || last > raw.first + static_cast<std::int64_t>(raw.missing.size())) return false;
    for (std::int64_t index = first; index < last; ++index) {
        const unsigned char* bytes = decode_chunk(raw, static_cast<std::size_t>(index - raw.first), buffers);
        if (!bytes) return false;
        convert_chunk(bytes, index, offset, end, out);
    }
    return true;
}

bool ColumnReader::decode(const RawChunks& raw, std::int64_t offset, std::int64_t count, std::int64_t* out,
                          DecodeBuffers& buffers) const {
    return decode_range(raw, offset, count, out, buffers);
}

bool ColumnReader::decode(const RawChunks& raw, std::int64_t offset, std::int64_t count, double* out,
                          DecodeBuffers& buffers) const {
    return decode_range(raw, offset, count, out, buffers);
}

template <class T>
void ColumnReader::read_range(std::int64_t offset, std::int64_t count, T* out) const {
    if (count == 0) return;
    if (offset < 0 || count < 0 || offset + count > length_) file_.fail("the table " + name_);
    if (!decodes<T>()) {
        file_.read(dataset_, name_, offset, count, out);
        return;
    }
    const std::int64_t end = offset + count;
    // HDF5 is called from this thread only; the helpers run nothing but the decoder and copies.
    // The raw bytes of the last read on this thread are overwritten: reads of megabytes, one after another,
    // would otherwise take fresh memory (a page fault per page) every time.
    // A local reference, so that the decoding threads below see this thread's buffers, not their own.
    thread_local RawChunks scratch;
    RawChunks& raw = scratch;
    read_raw(offset, count, raw);
    const auto chunks = static_cast<std::int64_t>(raw.missing.size());
    std::vector<char> failed(raw.missing.size(), 0);
    detail::split(chunks, kChunksPerThread, [&](std::int64_t from_chunk, std::int64_t to_chunk) {
        DecodeBuffers buffers;
        for (std::int64_t k = from_chunk; k < to_chunk; ++k) {
            const unsigned char* bytes = decode_chunk(raw, static_cast<std::size_t>(k), buffers);
            if (bytes)
                convert_chunk(bytes, raw.first + k, offset, end, out);
            else
                failed[static_cast<std::size_t>(k)] = 1;
        }
    });
    for (std::int64_t k = 0; k < chunks; ++k) {
        if (!failed[static_cast<std::size_t>(k)]) continue;
        const std::int64_t from = std::max(offset, (raw.first + k) * chunk_);
        const std::int64_t to = std::min(end, (raw.first + k + 1) * chunk_);
        file_.read(dataset_, name_, from, to - from, out + (from - offset));
    }
}

void ColumnReader::read(std::int64_t offset, std::int64_t count, std::int64_t* out) const {
    read_range(offset, count, out);
}

void ColumnReader::read(std::int64_t offset, std::int64_t count, double* out) const {
    read_range(offset, count, out);
}

}  // namespace cooler::hdf5
