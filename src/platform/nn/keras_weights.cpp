/*
 * Reads the weights of a Keras HDF5 file, one layer at a time, as flat arrays of floats. The
 * constructor opens the file, finds the group that holds the layers and loads their names. layer()
 * then opens a layer's arrays, collects their shapes, passes these to the caller's check and only
 * afterwards reads the values. Problems with the file end in fail(), which puts the path into the
 * message.
 */
#include "platform/nn/keras_weights.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/nn/error.h"

namespace nn {

namespace {

using cooler::hdf5::Handle;
using AttributeHandle = Handle<H5Aclose>;
using DatasetHandle = Handle<H5Dclose>;
using DataspaceHandle = Handle<H5Sclose>;
using DatatypeHandle = Handle<H5Tclose>;

// Failures are reported by our own messages; HDF5's error stack printing would only add noise.
void silence_hdf5_errors() {
    // The flag makes this run once, even when several threads open weight files at the same time.
    static std::once_flag once;
    std::call_once(once, [] { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); });
}

// H5Aexists returns a negative number on error, so a failed lookup counts as absent.
bool has_attribute(hid_t object, const std::string& name) { return H5Aexists(object, name.c_str()) > 0; }

// A string array attribute, fixed-length or variable-length; false when it cannot be read as one.
bool read_string_attribute(hid_t object, const std::string& name, std::vector<std::string>& out) {
    // Strings are appended to `out`, which lets read_name_list join several attributes. Each
    // return of false comes before the first append, so a failed call adds nothing.
    const AttributeHandle attribute(H5Aopen(object, name.c_str(), H5P_DEFAULT));
    if (!attribute.valid()) return false;
    const DatatypeHandle file_type(H5Aget_type(attribute.get()));
    const DataspaceHandle space(H5Aget_space(attribute.get()));
    if (!file_type.valid() || !space.valid() || H5Tget_class(file_type.get()) != H5T_STRING) return false;
    // A scalar attribute counts as one string.
    const hssize_t count = H5Sget_simple_extent_npoints(space.get());
    if (count < 0) return false;
    const auto n = static_cast<std::size_t>(count);

    const DatatypeHandle memory_type(H5Tcopy(H5T_C_S1));
    H5Tset_cset(memory_type.get(), H5Tget_cset(file_type.get()));  // HDF5 converts no text between sets
    if (H5Tis_variable_str(file_type.get()) > 0) {
        H5Tset_size(memory_type.get(), H5T_VARIABLE);
        // For variable-length strings HDF5 allocates each text and fills in the pointers. The
        // texts are copied into `out` before H5Dvlen_reclaim frees them, and a null pointer
        // becomes an empty string.
        std::vector<char*> texts(n, nullptr);
        if (H5Aread(attribute.get(), memory_type.get(), texts.data()) < 0) return false;
        for (char* text : texts) out.emplace_back(text ? text : "");
        H5Dvlen_reclaim(memory_type.get(), space.get(), H5P_DEFAULT, texts.data());
        return true;
    }
    const std::size_t width = H5Tget_size(file_type.get());
    H5Tset_size(memory_type.get(), width);
    H5Tset_strpad(memory_type.get(), H5T_STR_NULLPAD);  // every byte of the width may hold a character
    // Fixed-length strings lie end to end: with a width of 8 the third starts at byte 16.
    std::vector<char> buffer(n * width);
    if (H5Aread(attribute.get(), memory_type.get(), buffer.data()) < 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char* text = buffer.data() + i * width;
        // A text that fills its width has no terminator, so the length is capped: "dense" yields 5
        // characters from a width of 5 as well as of 8.
        out.emplace_back(text, strnlen(text, width));
    }
    return true;
}

// Keras splits a list too long for one attribute into "name0", "name1", ...
bool read_name_list(hid_t object, const std::string& name, std::vector<std::string>& out) {
    if (has_attribute(object, name)) return read_string_attribute(object, name, out);
    // Counts up to the first missing number: with "weight_names0" and "weight_names1" present,
    // both are joined in order and `chunk` ends at 2. If it stays 0 there is no list at all, which
    // is a failure, whereas a list that exists but is empty succeeds.
    int chunk = 0;
    for (; has_attribute(object, name + std::to_string(chunk)); ++chunk) {
        if (!read_string_attribute(object, name + std::to_string(chunk), out)) return false;
    }
    return chunk > 0;
}

}  // namespace

KerasWeightFile::KerasWeightFile(std::string path) : path_(std::move(path)) {
    // Must precede H5Fopen, or a missing file would already print HDF5's error stack.
    silence_hdf5_errors();
    file_ = Handle<H5Fclose>(H5Fopen(path_.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT));
    if (!file_.valid()) fail("cannot be opened as HDF5");
    // A saved whole model keeps its layers in the group "model_weights"; a file of weights alone
    // has them at the root.
    const bool whole_model = H5Lexists(file_.get(), "model_weights", H5P_DEFAULT) > 0;
    root_ = Handle<H5Gclose>(H5Gopen2(file_.get(), whole_model ? "model_weights" : "/", H5P_DEFAULT));
    if (!root_.valid() || !read_name_list(root_.get(), "layer_names", layer_names_)) {
        fail("lists no layers (no \"layer_names\" attribute)");
    }
}

std::vector<WeightArray> KerasWeightFile::layer(const std::string& name, const ShapeCheck& check_shapes) const {
    if (std::find(layer_names_.begin(), layer_names_.end(), name) == layer_names_.end()) {
        fail("has no layer " + name);
    }
    const Handle<H5Gclose> group(H5Gopen2(root_.get(), name.c_str(), H5P_DEFAULT));
    std::vector<std::string> weight_names;
    // A layer without weights has an empty list, which is no error and gives an empty result.
    if (!group.valid() || !read_name_list(group.get(), "weight_names", weight_names)) {
        fail("lists no weights for layer " + name);
    }
    std::vector<DatasetHandle> datasets;
    std::vector<Shape> shapes;
    for (const std::string& weight : weight_names) {
        // The name may be a path such as "dense/kernel:0", which HDF5 follows from the layer's
        // group.
        DatasetHandle dataset(H5Dopen2(group.get(), weight.c_str(), H5P_DEFAULT));
        // A dataset that did not open leads to an invalid dataspace and then to rank -1, so the
        // one test below covers all these failures.
        const DataspaceHandle space(dataset.valid() ? H5Dget_space(dataset.get()) : H5I_INVALID_HID);
        const int rank = space.valid() ? H5Sget_simple_extent_ndims(space.get()) : -1;
        if (rank < 0) fail("has no readable array " + weight + " in layer " + name);
        std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
        H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr);
        datasets.push_back(std::move(dataset));
        shapes.emplace_back(dims.begin(), dims.end());
    }
    // Runs before memory is sized from the file's dimensions, so a check that throws stops a file
    // that does not fit before its values are loaded.
    check_shapes(shapes);
    std::vector<WeightArray> arrays;
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        WeightArray array{weight_names[i], shapes[i], {}};
        // Starting from 1 gives a scalar its one value; a shape of 3 by 4 gives 12, and a
        // dimension of 0 gives none.
        std::size_t count = 1;
        for (const std::int64_t d : shapes[i]) count *= static_cast<std::size_t>(d);
        array.values.resize(count);
        // HDF5 converts the stored number type, such as double, to float while reading. The values
        // arrive in row-major order, the last dimension running fastest.
        if (H5Dread(datasets[i].get(), H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, array.values.data()) <
            0) {
            fail("has an array " + weight_names[i] + " in layer " + name + " that cannot be read as numbers");
        }
        arrays.push_back(std::move(array));
    }
    return arrays;
}

// `what` must continue the sentence after the path and carry no full stop: "has no layer dense"
// becomes "The weight file w.h5 has no layer dense."
void KerasWeightFile::fail(const std::string& what) const {
    throw Error("The weight file " + path_ + " " + what + ".");
}

}  // namespace nn
