#pragma once
// Reader of network weights stored in the Keras HDF5 layout: the layer groups are listed by the attribute
// "layer_names", each group lists its arrays by "weight_names". Works on weights-only files (the lists at the
// root) and on whole-model files (the lists in the group "model_weights").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cooler/hdf5_handle.h"

namespace nn {

using Shape = std::vector<std::int64_t>;

struct WeightArray {
    std::string name;
    Shape shape;
    std::vector<float> values;  // row-major
};

class KerasWeightFile {
  public:
    // Throws nn::Error when the file cannot be opened as HDF5 or lists no layers.
    explicit KerasWeightFile(std::string path);

    const std::string& path() const { return path_; }
    const std::vector<std::string>& layer_names() const { return layer_names_; }

    // Sees the shapes of a layer's arrays before any value is read, so that a file cannot make the reader
    // allocate more than the caller expects; throws to refuse them.
    using ShapeCheck = std::function<void(const std::vector<Shape>&)>;

    // The arrays of a layer in the order of its "weight_names". Throws nn::Error when the layer is not listed
    // or an array cannot be read.
    std::vector<WeightArray> layer(const std::string& name, const ShapeCheck& check_shapes) const;

  private:
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    cooler::hdf5::Handle<H5Fclose> file_;
    cooler::hdf5::Handle<H5Gclose> root_;
    std::vector<std::string> layer_names_;
};

}  // namespace nn
