/*
 * Loads four weight layers from a file and runs windows through them in batches. Construction
 * checks the array shapes of each layer before its values are read, then copies them into matrices
 * the network owns. Prediction splits the input rows into batches, and each batch passes through
 * convolution and pooling twice, then two dense layers and a sigmoid. The intermediate matrices
 * live in a workspace that belongs to one predict call and is reused by its batches, so the
 * network itself stays unchanged.
 */
#include "platform/nn/sv_network.h"

#include <algorithm>
#include <utility>

#include "platform/nn/error.h"

namespace nn {

namespace {

std::string shape_text(const Shape& shape) {
    std::string text = "(";
    for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
    // A single dimension gets a trailing comma, as in a Python tuple: {32} prints as (32,).
    return text + (shape.size() == 1 ? ",)" : ")");
}

}  // namespace

std::shared_ptr<SvNetwork> SvNetwork::load(const std::string& path) {
    // The temporary file reader can go once the constructor returns, because the layers hold
    // copies of the weights.
    return std::make_shared<SvNetwork>(KerasWeightFile(path));
}

// The shapes chain together: a window side of 21 pools to 10 and then 5, and 5 * 5 * 64 channels
// give the 1600 inputs of fc_1. Changing the window side or a filter count means changing the next
// kernel too.
SvNetwork::SvNetwork(const KerasWeightFile& file)
    : conv_1_(read_layer(file, "conv_1", {3, 3, 1, 32})),
      conv_2_(read_layer(file, "conv_2", {3, 3, 32, 64})),
      fc_1_(read_layer(file, "fc_1", {1600, 512})),
      fc_2_(read_layer(file, "fc_2", {512, kOutputs})) {}

SvNetwork::Layer SvNetwork::read_layer(const KerasWeightFile& file, const std::string& name,
                                       const std::vector<std::int64_t>& kernel_shape) {
    const Shape bias_shape{kernel_shape.back()};
    const auto fail = [&](const std::string& what) {
        throw Error("The weight file " + file.path() + " " + what + " where the network needs a " + name +
                    " kernel of shape " + shape_text(kernel_shape) + " and a bias of shape " +
                    shape_text(bias_shape) + ".");
    };
    const std::vector<WeightArray> arrays = file.layer(name, [&](const std::vector<Shape>& shapes) {
        // The count must be checked first, because the next test indexes both shapes.
        if (shapes.size() != 2) fail("holds " + std::to_string(shapes.size()) + " arrays for layer " + name);
        if (shapes[0] != kernel_shape || shapes[1] != bias_shape) {
            fail("holds arrays of shapes " + shape_text(shapes[0]) + " and " + shape_text(shapes[1]) +
                 " for layer " + name);
        }
    });
    const Eigen::Index outputs = kernel_shape.back();
    // Folds all dimensions but the last into rows: {3, 3, 32, 64} holds 18432 values, and 18432 /
    // 64 = 288 = 9 * 32 rows.
    const Eigen::Index inputs = static_cast<Eigen::Index>(arrays[0].values.size()) / outputs;
    Layer layer;
    layer.kernel = Eigen::Map<const FloatMatrix>(arrays[0].values.data(), inputs, outputs);
    layer.bias = Eigen::Map<const FloatVector>(arrays[1].values.data(), outputs);
    return layer;
}

FloatMatrix SvNetwork::predict(const FloatMatrix& windows) const {
    if (windows.cols() != kInputs) {
        throw Error("The SV network takes windows of " + std::to_string(kInputs) + " values, not " +
                    std::to_string(windows.cols()) + ".");
    }
    FloatMatrix out(windows.rows(), kOutputs);
    Workspace work;
    // With 250 windows the batches hold 100, 100 and 50; with no rows the loop is skipped and an
    // empty result is returned.
    for (Eigen::Index first = 0; first < windows.rows(); first += kBatchSize) {
        const Eigen::Index n = std::min<Eigen::Index>(kBatchSize, windows.rows() - first);
        predict_batch(windows.middleRows(first, n), work, out.middleRows(first, n));
    }
    return out;
}

// Needs at least one window, since the flattening divides by n, and rows that lie contiguously in
// memory, since they are remapped through a bare pointer. The whole-row blocks from predict meet
// both.
void SvNetwork::predict_batch(const Eigen::Ref<const FloatMatrix>& windows, Workspace& work,
                              Eigen::Ref<FloatMatrix> out) const {
    const Eigen::Index n = windows.rows();
    // One input channel: the windows' values in row order are already one pixel per row.
    const Eigen::Map<const FloatMatrix> input(windows.data(), n * kInputs, 1);
    conv3x3_same_relu(input, {n, kWindowSide, kWindowSide}, conv_1_.kernel, conv_1_.bias, work.columns,
                      work.conv);
    ImageShape shape = max_pool_2x2(work.conv, {n, kWindowSide, kWindowSide}, work.pooled);
    conv3x3_same_relu(work.pooled, shape, conv_2_.kernel, conv_2_.bias, work.columns, work.conv);
    shape = max_pool_2x2(work.conv, shape, work.pooled);
    // Pixels one after another with their channels: exactly the flattening order the dense layer expects.
    const Eigen::Map<const FloatMatrix> flat(work.pooled.data(), n, work.pooled.size() / n);
    dense(flat, fc_1_.kernel, fc_1_.bias, work.hidden);
    // The dense step is purely linear, so the ReLU is applied here; the output layer goes to the
    // sigmoid without one.
    work.hidden = work.hidden.cwiseMax(0.0f);
    FloatMatrix logits;
    dense(work.hidden, fc_2_.kernel, fc_2_.bias, logits);
    // Each output gets its own sigmoid, 1 / (1 + exp(-x)), so a logit of 0 gives 0.5 and a row
    // need not sum to 1.
    out = (1.0f + (-logits.array()).exp()).inverse().matrix();
}

}  // namespace nn
