#include "platform/nn/layers.h"

#include <algorithm>

namespace nn {

void conv3x3_same_relu(const Eigen::Ref<const FloatMatrix>& input, ImageShape shape,
                       const FloatMatrix& kernel, const FloatVector& bias, FloatMatrix& columns,
                       FloatMatrix& output) {
    const Eigen::Index channels = input.cols();
    columns.resize(shape.pixels(), 9 * channels);
    const float* in = input.data();
    for (Eigen::Index image = 0; image < shape.images; ++image) {
        for (Eigen::Index y = 0; y < shape.height; ++y) {
            for (Eigen::Index x = 0; x < shape.width; ++x) {
                const Eigen::Index pixel = (image * shape.height + y) * shape.width + x;
                float* row = columns.data() + pixel * 9 * channels;
                for (Eigen::Index dy = -1; dy <= 1; ++dy) {
                    for (Eigen::Index dx = -1; dx <= 1; ++dx, row += channels) {
                        const Eigen::Index sy = y + dy, sx = x + dx;
                        if (sy < 0 || sy >= shape.height || sx < 0 || sx >= shape.width) {
                            std::fill(row, row + channels, 0.0f);
                        } else {
                            const float* source = in + (pixel + dy * shape.width + dx) * channels;
                            std::copy(source, source + channels, row);
                        }
                    }
                }
            }
        }
    }
    output.resize(shape.pixels(), kernel.cols());
    output.noalias() = columns * kernel;
    output = (output.rowwise() + bias).cwiseMax(0.0f);
}

ImageShape max_pool_2x2(const FloatMatrix& input, ImageShape shape, FloatMatrix& output) {
    const ImageShape pooled{shape.images, shape.height / 2, shape.width / 2};
    output.resize(pooled.pixels(), input.cols());
    Eigen::Index out = 0;
    for (Eigen::Index image = 0; image < shape.images; ++image) {
        for (Eigen::Index y = 0; y < pooled.height; ++y) {
            const Eigen::Index top = (image * shape.height + 2 * y) * shape.width;
            const Eigen::Index bottom = top + shape.width;
            for (Eigen::Index x = 0; x < pooled.width; ++x, ++out) {
                output.row(out) =
                    input.row(top + 2 * x)
                        .cwiseMax(input.row(top + 2 * x + 1))
                        .cwiseMax(input.row(bottom + 2 * x).cwiseMax(input.row(bottom + 2 * x + 1)));
            }
        }
    }
    return pooled;
}

void dense(const Eigen::Ref<const FloatMatrix>& input, const FloatMatrix& kernel, const FloatVector& bias,
           FloatMatrix& output) {
    output.resize(input.rows(), kernel.cols());
    output.noalias() = input * kernel;
    output.rowwise() += bias;
}

}  // namespace nn
