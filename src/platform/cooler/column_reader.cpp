#include "platform/cooler/column_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <type_traits>

namespace cooler::hdf5 {

namespace {

// Fewer chunks than this are decoded on the calling thread alone.
constexpr std::int64_t kChunksPerThread = 16;
constexpr unsigned kMaxThreads = 4;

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

// Undoes the filters of one stored chunk with buffers reused from chunk to chunk (one decoder a thread).
class ChunkDecoder {
  public:
    ChunkDecoder(const std::vector<H5Z_filter_t>& filters, std::size_t chunk, std::size_t element_size)
        : filters_(filters), chunk_(chunk), element_size_(element_size) {}

    // The chunk's element bytes, or nullptr when the stored bytes do not decode to a whole chunk.
    const unsigned char* decode(const unsigned char* stored, std::size_t size, std::uint32_t skipped) {
        const std::size_t bytes = chunk_ * element_size_;
        current_.assign(stored, stored + size);
        for (std::size_t i = filters_.size(); i-- > 0;) {
            if (skipped & (1u << i)) continue;
            next_.resize(bytes);
            if (filters_[i] == H5Z_FILTER_DEFLATE) {
                uLongf inflated = bytes;
                if (uncompress(next_.data(), &inflated, current_.data(), current_.size()) != Z_OK ||
                    inflated != bytes)
                    return nullptr;
            } else if (current_.size() != bytes) {
                return nullptr;
            } else if (element_size_ == 8) {
                unshuffle<8>(current_.data(), chunk_, next_.data());
            } else if (element_size_ == 4) {
                unshuffle<4>(current_.data(), chunk_, next_.data());
            } else {
                return nullptr;
            }
            current_.swap(next_);
        }
        return current_.size() == bytes ? current_.data() : nullptr;
    }

  private:
    const std::vector<H5Z_filter_t>& filters_;
    std::size_t chunk_;
    std::size_t element_size_;
    std::vector<unsigned char> current_;
    std::vector<unsigned char> next_;
};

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

// Calls work(first, last) on consecutive parts of [0, n), in parallel when n is large. The helpers are
// joined before it returns; an exception of any part is rethrown here.
template <class Work>
void split(std::int64_t n, const Work& work) {
    const auto threads =
        static_cast<std::int64_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads));
    const std::int64_t parts = std::clamp<std::int64_t>(n / kChunksPerThread, 1, threads);
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(parts));
    const auto part = [&](std::int64_t p) {
        try {
            work(n * p / parts, n * (p + 1) / parts);
        } catch (...) {
            errors[static_cast<std::size_t>(p)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::int64_t p = 1; p < parts; ++p) helpers.emplace_back(part, p);
        part(0);
    }
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace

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

ColumnReader::RawChunks ColumnReader::read_raw(std::int64_t first, std::int64_t last) const {
    RawChunks raw;
    const auto n = static_cast<std::size_t>(last - first);
    raw.begin.assign(n + 1, 0);
    raw.skipped.assign(n, 0);
    raw.missing.assign(n, false);
    std::vector<hsize_t> stored(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        hsize_t start = static_cast<hsize_t>((first + static_cast<std::int64_t>(k)) * chunk_);
        if (H5Dget_chunk_storage_size(dataset_.get(), &start, &stored[k]) < 0 || stored[k] == 0) {
            stored[k] = 0;
            raw.missing[k] = true;
        }
        raw.begin[k + 1] = raw.begin[k] + stored[k];
    }
    raw.bytes.resize(raw.begin[n]);
    for (std::size_t k = 0; k < n; ++k) {
        hsize_t start = static_cast<hsize_t>((first + static_cast<std::int64_t>(k)) * chunk_);
        if (!raw.missing[k] && H5Dread_chunk(dataset_.get(), H5P_DEFAULT, &start, &raw.skipped[k],
                                             raw.bytes.data() + raw.begin[k]) < 0)
            raw.missing[k] = true;
    }
    return raw;
}

template <class T>
void ColumnReader::read_range(std::int64_t offset, std::int64_t count, T* out) const {
    if (count == 0) return;
    if (offset < 0 || count < 0 || offset + count > length_) file_.fail("the table " + name_);
    // Reals are not decoded into integers here: HDF5's conversion decides what such a column means.
    const bool decodable = chunk_ > 0 && (std::is_floating_point_v<T> || element_ == Element::int32 ||
                                          element_ == Element::int64);
    if (!decodable) {
        file_.read(dataset_, name_, offset, count, out);
        return;
    }
    const std::int64_t end = offset + count;
    const std::int64_t first = offset / chunk_;
    const std::int64_t last = (end - 1) / chunk_ + 1;
    // HDF5 is called from this thread only; the helpers run nothing but zlib and copies.
    const RawChunks raw = read_raw(first, last);
    std::vector<char> failed(static_cast<std::size_t>(last - first), 0);
    split(last - first, [&](std::int64_t from_chunk, std::int64_t to_chunk) {
        ChunkDecoder decoder(filters_, static_cast<std::size_t>(chunk_), element_size_);
        for (std::int64_t k = from_chunk; k < to_chunk; ++k) {
            const auto index = static_cast<std::size_t>(k);
            const unsigned char* bytes =
                raw.missing[index]
                    ? nullptr
                    : decoder.decode(raw.bytes.data() + raw.begin[index],
                                     raw.begin[index + 1] - raw.begin[index], raw.skipped[index]);
            if (!bytes) {
                failed[index] = 1;
                continue;
            }
            const std::int64_t chunk_first = (first + k) * chunk_;
            const std::int64_t from = std::max(offset, chunk_first);
            const std::int64_t to = std::min(end, chunk_first + chunk_);
            convert_elements(element_,
                             bytes + (from - chunk_first) * static_cast<std::int64_t>(element_size_),
                             to - from, out + (from - offset));
        }
    });
    for (std::int64_t k = 0; k < last - first; ++k) {
        if (!failed[static_cast<std::size_t>(k)]) continue;
        const std::int64_t from = std::max(offset, (first + k) * chunk_);
        const std::int64_t to = std::min(end, (first + k + 1) * chunk_);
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
