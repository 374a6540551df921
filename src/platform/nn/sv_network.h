#pragma once
// The convolutional network that scores 21 × 21 contact-matrix windows for SV breakpoints: two 3 × 3
// convolutions (32 and 64 filters, ReLU) each followed by 2 × 2 max pooling, a dense layer of 512 (ReLU) and
// six sigmoid outputs (orientations "++", "+-", "-+", "--", then two negative classes). Float32 forward pass.
#include <memory>
#include <string>

#include "platform/nn/keras_weights.h"
#include "platform/nn/layers.h"

namespace nn {

class SvNetwork {
  public:
    static constexpr int kWindowSide = 21;
    static constexpr int kInputs = kWindowSide * kWindowSide;
    static constexpr int kOutputs = 6;
    static constexpr int kBatchSize = 100;

    // Builds the network from a Keras weight file holding the layers "conv_1", "conv_2", "fc_1" and "fc_2".
    // Throws nn::Error when the file cannot be read or a layer's arrays do not fit the network.
    static std::shared_ptr<SvNetwork> load(const std::string& path);
    explicit SvNetwork(const KerasWeightFile& file);

    // One window per row (441 values, row after row) → one row of six probabilities per window.
    // Runs in batches of kBatchSize windows. Throws nn::Error for rows of another length.
    FloatMatrix predict(const FloatMatrix& windows) const;

  private:
    struct Layer {
        FloatMatrix kernel;
        FloatVector bias;
    };
    struct Workspace {
        FloatMatrix columns, conv, pooled, hidden;
    };

    // The layer's kernel and bias, checked against the kernel shape the network needs.
    static Layer read_layer(const KerasWeightFile& file, const std::string& name,
                            const std::vector<std::int64_t>& kernel_shape);
    void predict_batch(const Eigen::Ref<const FloatMatrix>& windows, Workspace& work,
                       Eigen::Ref<FloatMatrix> out) const;

    Layer conv_1_, conv_2_, fc_1_, fc_2_;
};

}  // namespace nn
