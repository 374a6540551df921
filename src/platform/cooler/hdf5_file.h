#pragma once
// A read-only HDF5 file with the few reads the Cooler reader needs; every failure names the file.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/cooler/hdf5_handle.h"

namespace cooler::hdf5 {

// A scalar attribute: integers, reals and texts are kept; other kinds are left out.
using AttributeValue = std::variant<std::int64_t, double, std::string>;

class File {
  public:
    // Throws cooler::Error when the path is missing, is not HDF5, or cannot be opened (e.g. truncated).
    explicit File(std::string path);

    const std::string& path() const { return path_; }

    // Whether every link along `object_path` ("/a/b/c" or "a/b/c") exists.
    bool has(const std::string& object_path) const;
    bool is_group(const std::string& object_path) const { return object_type(object_path) == H5I_GROUP; }
    bool is_dataset(const std::string& object_path) const { return object_type(object_path) == H5I_DATASET; }

    GroupHandle open_group(const std::string& object_path) const;
    DatasetHandle open_dataset(const std::string& object_path) const;

    // Names of the links in a group, in name order.
    std::vector<std::string> child_names(const std::string& group_path) const;
    std::map<std::string, AttributeValue> attributes(const std::string& object_path) const;

    // Length of a one-dimensional dataset.
    std::int64_t length(const DatasetHandle& dataset, const std::string& name) const;
    // The same, once the file is known to store that many elements: a tiny file may declare a table of
    // billions of entries whose chunks were never written, and nothing may be sized from such a claim.
    std::int64_t stored_length(const DatasetHandle& dataset, const std::string& name) const;
    // Whether a dataset's elements are integers (not reals, which a conversion would silently truncate).
    bool holds_integers(const std::string& dataset_path) const;
    // Elements [offset, offset + count) of a one-dimensional dataset, converted to int64 or double.
    void read(const DatasetHandle& dataset, const std::string& name, std::int64_t offset, std::int64_t count,
              std::int64_t* out) const;
    void read(const DatasetHandle& dataset, const std::string& name, std::int64_t offset, std::int64_t count,
              double* out) const;
    std::vector<std::int64_t> read_integers(const std::string& dataset_path) const;
    std::vector<double> read_reals(const std::string& dataset_path) const;
    std::vector<std::string> read_strings(const std::string& dataset_path) const;

    // Throws cooler::Error: "Cannot read <what> of <path>."
    [[noreturn]] void fail(const std::string& what) const;

  private:
    H5I_type_t object_type(const std::string& object_path) const;
    void read_range(const DatasetHandle& dataset, const std::string& name, std::int64_t offset,
                    std::int64_t count, hid_t memory_type, void* out) const;
    std::vector<std::string> read_fixed_strings(const DatasetHandle& dataset, hid_t file_type, std::size_t n,
                                                const std::string& name) const;
    std::vector<std::string> read_variable_strings(const DatasetHandle& dataset, std::size_t n,
                                                   const std::string& name) const;

    std::string path_;
    FileHandle file_;
};

}  // namespace cooler::hdf5
