#pragma once
// The layer kernels of the SV network on float activations. An activation holds a batch of images as a
// row-major matrix with one row per pixel (image after image, row after row) and one column per channel.
#include <Eigen/Dense>

namespace nn {

using FloatMatrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using FloatVector = Eigen::Matrix<float, 1, Eigen::Dynamic>;

struct ImageShape {
    Eigen::Index images;
    Eigen::Index height;
    Eigen::Index width;
    Eigen::Index pixels() const { return images * height * width; }
};

// 3 × 3 convolution, stride 1, zero padding "same", bias, ReLU. `kernel` is (9 × in) × out with rows
// ordered (kernel row, kernel column, input channel), as a Keras HWIO kernel flattened; `columns` is scratch.
void conv3x3_same_relu(const Eigen::Ref<const FloatMatrix>& input, ImageShape shape,
                       const FloatMatrix& kernel, const FloatVector& bias, FloatMatrix& columns,
                       FloatMatrix& output);

// 2 × 2 max pooling, stride 2; a last row or column that does not fill a window is dropped.
ImageShape max_pool_2x2(const FloatMatrix& input, ImageShape shape, FloatMatrix& output);

// output = input × kernel + bias, row by row.
void dense(const Eigen::Ref<const FloatMatrix>& input, const FloatMatrix& kernel, const FloatVector& bias,
           FloatMatrix& output);

}  // namespace nn
