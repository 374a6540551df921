/*
 * Reads groups, attributes and one-dimensional tables from an HDF5 file opened read-only, and
 * reports failures as cooler::Error with the file's path in the message. The constructor opens the
 * file once, and the other methods work through that handle. A whole-table read opens the dataset,
 * asks stored_length how many entries the file really holds, sizes its buffer from that answer and
 * only then reads. Partial reads go through read_range, which checks the requested range against
 * the table's length. Text tables take one of two routes, by whether their strings have a fixed or
 * a variable length.
 */
#include "platform/cooler/hdf5_file.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/cooler/error.h"

namespace cooler::hdf5 {

namespace {

// HDF5 prints its error stack on every failed call unless told not to; our own exceptions say what failed.
void silence_hdf5_errors() {
    static std::once_flag once;
    std::call_once(once, [] { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); });
}

// Splits at slashes and drops empty parts, so "/a//b/" and "a/b" both give {"a", "b"}, and "/"
// gives no parts at all.
std::vector<std::string> path_components(const std::string& object_path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : object_path) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before the next part
            // is collected.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The attribute's value when it is a scalar (or one-element) integer, real or text.
std::optional<AttributeValue> read_attribute(hid_t attribute) {
    DataspaceHandle space(H5Aget_space(attribute));
    DatatypeHandle type(H5Aget_type(attribute));
    // The reads below write into a single variable, so an attribute with more than one element
    // must be turned away here, before it could overrun it.
    if (!space.valid() || !type.valid() || H5Sget_simple_extent_npoints(space.get()) != 1)
        return std::nullopt;
    switch (H5Tget_class(type.get())) {
        case H5T_INTEGER: {
            std::int64_t value = 0;
            if (H5Aread(attribute, H5T_NATIVE_INT64, &value) < 0) return std::nullopt;
            return value;
        }
        case H5T_FLOAT: {
            double value = 0;
            if (H5Aread(attribute, H5T_NATIVE_DOUBLE, &value) < 0) return std::nullopt;
            return value;
        }
        case H5T_STRING: {
            if (H5Tis_variable_str(type.get()) > 0) {
                DatatypeHandle memory(H5Tcopy(H5T_C_S1));
                H5Tset_size(memory.get(), H5T_VARIABLE);
                // The character set is taken from the stored type, so that the memory type agrees
                // with the file on ASCII or UTF-8.
                H5Tset_cset(memory.get(), H5Tget_cset(type.get()));
                char* text = nullptr;
                if (H5Aread(attribute, memory.get(), &text) < 0) return std::nullopt;
                std::string value = text ? text : "";
                // HDF5 allocated this text, so HDF5 must release it, and only after it has been
                // copied into `value`.
                H5free_memory(text);
                return value;
            }
            const std::size_t size = H5Tget_size(type.get());
            std::string buffer(size, '\0');
            if (H5Aread(attribute, type.get(), buffer.data()) < 0) return std::nullopt;
            // Text shorter than its field ends at the first NUL: "mm10" in an 8-byte field comes
            // back as 4 characters. Without a NUL, find gives npos and substr keeps the whole
            // field.
            return buffer.substr(0, buffer.find('\0'));
        }
        default:
            return std::nullopt;
    }
}

// Callback of H5Aiterate2, where `values` is the map that attributes() passes in. A negative
// result stops the iteration and makes attributes() throw; 0 goes on to the next attribute, also
// after one that read_attribute could not turn into a value.
herr_t collect_attribute(hid_t location, const char* name, const H5A_info_t*, void* values) {
    const AttributeHandle attribute(H5Aopen(location, name, H5P_DEFAULT));
    if (!attribute.valid()) return -1;
    if (auto value = read_attribute(attribute.get()))
        static_cast<std::map<std::string, AttributeValue>*>(values)->emplace(name, std::move(*value));
    return 0;
}

}  // namespace

// The checks run from the general to the specific, so that the message names the first thing
// wrong: no such path, not a regular file, not HDF5, or HDF5 that will not open. With `ec`, the
// filesystem calls return false on an error instead of throwing their own exception type.
File::File(std::string path) : path_(std::move(path)) {
    silence_hdf5_errors();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) throw Error("The file " + path_ + " does not exist.");
    if (!std::filesystem::is_regular_file(path_, ec)) throw Error("The path " + path_ + " is not a file.");
    if (H5Fis_hdf5(path_.c_str()) <= 0) throw Error("The file " + path_ + " is not an HDF5 file.");
    file_ = FileHandle(H5Fopen(path_.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT));
    if (!file_.valid())
        throw Error("The HDF5 file " + path_ + " cannot be opened; it may be truncated or damaged.");
}

void File::fail(const std::string& what) const { throw Error("Cannot read " + what + " of " + path_ + "."); }

// Tests "/a", then "/a/b", then "/a/b/c", because H5Lexists fails rather than answering no when a
// link before the last one is missing. The root "/" has no parts and so counts as present.
bool File::has(const std::string& object_path) const {
    std::string prefix;
    for (const auto& part : path_components(object_path)) {
        prefix += "/" + part;
        if (H5Lexists(file_.get(), prefix.c_str(), H5P_DEFAULT) <= 0) return false;
    }
    return true;
}

// H5I_BADID stands for both a missing link and a link whose target does not open, such as a
// dangling soft link. is_group and is_dataset are then both false, and nothing is thrown.
H5I_type_t File::object_type(const std::string& object_path) const {
    if (!has(object_path)) return H5I_BADID;
    const ObjectHandle object(H5Oopen(file_.get(), object_path.c_str(), H5P_DEFAULT));
    return object.valid() ? H5Iget_type(object.get()) : H5I_BADID;
}

GroupHandle File::open_group(const std::string& object_path) const {
    GroupHandle group(H5Gopen2(file_.get(), object_path.c_str(), H5P_DEFAULT));
    if (!group.valid()) fail("the group " + object_path);
    return group;
}

DatasetHandle File::open_dataset(const std::string& object_path) const {
    DatasetHandle dataset(H5Dopen2(file_.get(), object_path.c_str(), H5P_DEFAULT));
    if (!dataset.valid()) fail("the table " + object_path);
    return dataset;
}

// Names are ordered as text, not as numbers: "10000" comes before "5000". A caller that needs
// numeric order must sort them itself.
std::vector<std::string> File::child_names(const std::string& group_path) const {
    const GroupHandle group = open_group(group_path);
    H5G_info_t info;
    if (H5Gget_info(group.get(), &info) < 0) fail("the members of " + group_path);
    std::vector<std::string> names;
    for (hsize_t i = 0; i < info.nlinks; ++i) {
        // With a null buffer the call only returns the name's length, without the terminating NUL.
        // For "5000" that is 4, so the buffer below gets 5 bytes and is cut back to 4 after the
        // second call.
        const ssize_t size =
            H5Lget_name_by_idx(group.get(), ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
        if (size < 0) fail("the members of " + group_path);
        std::string name(static_cast<std::size_t>(size) + 1, '\0');
        H5Lget_name_by_idx(group.get(), ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(),
                           H5P_DEFAULT);
        name.resize(static_cast<std::size_t>(size));
        names.push_back(std::move(name));
    }
    return names;
}

std::map<std::string, AttributeValue> File::attributes(const std::string& object_path) const {
    const ObjectHandle object(H5Oopen(file_.get(), object_path.c_str(), H5P_DEFAULT));
    if (!object.valid()) fail("the attributes of " + object_path);
    std::map<std::string, AttributeValue> values;
    if (H5Aiterate2(object.get(), H5_INDEX_NAME, H5_ITER_INC, nullptr, collect_attribute, &values) < 0)
        fail("the attributes of " + object_path);
    return values;
}

std::int64_t File::length(const DatasetHandle& dataset, const std::string& name) const {
    DataspaceHandle space(H5Dget_space(dataset.get()));
    // The rank is checked first because H5Sget_simple_extent_dims writes one value per dimension,
    // and `size` has room for one. A scalar dataset, with no dimensions, is refused too.
    if (!space.valid() || H5Sget_simple_extent_ndims(space.get()) != 1) fail("the table " + name);
    hsize_t size = 0;
    H5Sget_simple_extent_dims(space.get(), &size, nullptr);
    return static_cast<std::int64_t>(size);
}

// Compares the declared length with what the file has allocated, without reading any elements.
// Callers size their buffers from the result, so this must come before the allocation.
std::int64_t File::stored_length(const DatasetHandle& dataset, const std::string& name) const {
    const std::int64_t declared = length(dataset, name);
    const PropertyListHandle plist(H5Dget_create_plist(dataset.get()));
    const DatatypeHandle type(H5Dget_type(dataset.get()));
    if (!plist.valid() || !type.valid()) fail("the table " + name);
    bool stored = true;
    switch (H5Pget_layout(plist.get())) {
        case H5D_CHUNKED: {
            hsize_t chunk = 0;
            hsize_t chunks = 0;
            DataspaceHandle space(H5Dget_space(dataset.get()));
            if (H5Pget_chunk(plist.get(), 1, &chunk) != 1 || chunk == 0 || !space.valid() ||
                H5Dget_num_chunks(dataset.get(), space.get(), &chunks) < 0)
                fail("the table " + name);
            // Chunks needed, rounded up: 10 declared entries in chunks of 4 need (10 + 4 - 1) / 4
            // = 3, so a file with only 2 chunks is refused. An empty table needs 0 and passes.
            stored = chunks >= (static_cast<hsize_t>(declared) + chunk - 1) / chunk;
            break;
        }
        case H5D_CONTIGUOUS:
            // Whole elements that fit in the allocated bytes: 80 bytes of 8-byte values hold 10
            // entries, so a declared length of 11 is refused.
            stored = H5Dget_storage_size(dataset.get()) / H5Tget_size(type.get()) >=
                     static_cast<hsize_t>(declared);
            break;
        default:
            break;
    }
    if (!stored)
        throw Error("The table " + name + " of " + path_ + " claims " + std::to_string(declared) +
                    " entries but stores fewer; the file is truncated or damaged.");
    return declared;
}

// Looks at the stored type only and reads no elements. A dataset that cannot be opened throws,
// while one whose type cannot be obtained gives false.
bool File::holds_integers(const std::string& dataset_path) const {
    const DatasetHandle dataset = open_dataset(dataset_path);
    const DatatypeHandle type(H5Dget_type(dataset.get()));
    return type.valid() && H5Tget_class(type.get()) == H5T_INTEGER;
}

// Shared by both read overloads. `out` must have room for `count` elements of `memory_type`; HDF5
// converts from the stored type while reading.
void File::read_range(const DatasetHandle& dataset, const std::string& name, std::int64_t offset,
                      std::int64_t count, hid_t memory_type, void* out) const {
    if (count == 0) return;
    // In a table of 10 entries, offset 8 with count 2 is accepted and count 3 is refused, as 11 is
    // past the end. A count of 0 has already returned, whatever the offset.
    if (offset < 0 || count < 0 || offset + count > length(dataset, name)) fail("the table " + name);
    DataspaceHandle file_space(H5Dget_space(dataset.get()));
    const hsize_t start = static_cast<hsize_t>(offset);
    const hsize_t size = static_cast<hsize_t>(count);
    // The memory side is a plain block of `count` elements, so the selected entries land at the
    // start of `out` and not at `offset`.
    DataspaceHandle memory_space(H5Screate_simple(1, &size, nullptr));
    if (!file_space.valid() || !memory_space.valid() ||
        H5Sselect_hyperslab(file_space.get(), H5S_SELECT_SET, &start, nullptr, &size, nullptr) < 0 ||
        H5Dread(dataset.get(), memory_type, memory_space.get(), file_space.get(), H5P_DEFAULT, out) < 0)
        fail("the table " + name);
}

void File::read(const DatasetHandle& dataset, const std::string& name, std::int64_t offset,
                std::int64_t count, std::int64_t* out) const {
    read_range(dataset, name, offset, count, H5T_NATIVE_INT64, out);
}

void File::read(const DatasetHandle& dataset, const std::string& name, std::int64_t offset,
                std::int64_t count, double* out) const {
    read_range(dataset, name, offset, count, H5T_NATIVE_DOUBLE, out);
}

std::vector<std::int64_t> File::read_integers(const std::string& dataset_path) const {
    const DatasetHandle dataset = open_dataset(dataset_path);
    std::vector<std::int64_t> values(static_cast<std::size_t>(stored_length(dataset, dataset_path)));
    read(dataset, dataset_path, 0, static_cast<std::int64_t>(values.size()), values.data());
    return values;
}

std::vector<double> File::read_reals(const std::string& dataset_path) const {
    const DatasetHandle dataset = open_dataset(dataset_path);
    std::vector<double> values(static_cast<std::size_t>(stored_length(dataset, dataset_path)));
    read(dataset, dataset_path, 0, static_cast<std::int64_t>(values.size()), values.data());
    return values;
}

std::vector<std::string> File::read_strings(const std::string& dataset_path) const {
    const DatasetHandle dataset = open_dataset(dataset_path);
    const auto n = static_cast<std::size_t>(stored_length(dataset, dataset_path));
    DatatypeHandle type(H5Dget_type(dataset.get()));
    if (!type.valid() || H5Tget_class(type.get()) != H5T_STRING) fail("the text table " + dataset_path);
    if (H5Tis_variable_str(type.get()) > 0) return read_variable_strings(dataset, n, dataset_path);
    return read_fixed_strings(dataset, type.get(), n, dataset_path);
}

// Reads all strings into one block with `width` bytes for each, then cuts it up: with width 5,
// string 2 starts at byte 10. `file_type` is borrowed and must stay open during the call.
std::vector<std::string> File::read_fixed_strings(const DatasetHandle& dataset, hid_t file_type,
                                                  std::size_t n, const std::string& name) const {
    const std::size_t width = H5Tget_size(file_type);
    std::string buffer(n * width, '\0');
    DatatypeHandle memory(H5Tcopy(file_type));
    if (n > 0 && H5Dread(dataset.get(), memory.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data()) < 0)
        fail("the text table " + name);
    std::vector<std::string> values;
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string value = buffer.substr(i * width, width);
        // A string that fills its field has no NUL to stop at: with width 5, "chr10" keeps all 5
        // characters, while "chr1" is cut at its NUL.
        value.resize(value.find('\0') == std::string::npos ? width : value.find('\0'));
        values.push_back(std::move(value));
    }
    return values;
}

// HDF5 allocates each string and stores its pointer in `texts`. A null pointer becomes an empty
// string, so the result still has one entry for each row.
std::vector<std::string> File::read_variable_strings(const DatasetHandle& dataset, std::size_t n,
                                                     const std::string& name) const {
    DatatypeHandle memory(H5Tcopy(H5T_C_S1));
    H5Tset_size(memory.get(), H5T_VARIABLE);
    std::vector<char*> texts(n, nullptr);
    if (n > 0 && H5Dread(dataset.get(), memory.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, texts.data()) < 0)
        fail("the text table " + name);
    std::vector<std::string> values;
    values.reserve(n);
    for (char* text : texts) values.emplace_back(text ? text : "");
    DataspaceHandle space(H5Dget_space(dataset.get()));
    // Frees the strings that HDF5 allocated, which is why they are copied into `values` first; the
    // dataspace tells it how many pointers to go through.
    H5Dvlen_reclaim(memory.get(), space.get(), H5P_DEFAULT, texts.data());
    return values;
}

}  // namespace cooler::hdf5
