#pragma once
// Reader of network weights stored in the Keras HDF5 layout: the layer groups are listed by the attribute
// "layer_names", each group lists its arrays by "weight_names". Works on weights-only files (the lists at the
// root) and on whole-model files (the lists in the group "model_weights").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cooler/hdf5_handle.h"

namespace nn {

struct WeightArray {
    std::string name;
    std::vector<std::int64_t> shape;
    std::vector<float> values;  // row-major
};

class KerasWeightFile {
  public:
    // Throws nn::Error when the file cannot be opened as HDF5 or lists no layers.
    explicit KerasWeightFile(std::string path);

    const std::string& path() const { return path_; }
    const std::vector<std::string>& layer_names() const { return layer_names_; }

    // The arrays of a layer in the order of its "weight_names". Throws nn::Error when the layer is not listed
    // or an array cannot be read.
    std::vector<WeightArray> layer(const std::string& name) const;

  private:
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    cooler::hdf5::Handle<H5Fclose> file_;
    cooler::hdf5::Handle<H5Gclose> root_;
    std::vector<std::string> layer_names_;
};

}  // namespace nn
