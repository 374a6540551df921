/*
 * Turns batches of images, held one pixel per row, into the activations of the next layer. The
 * convolution resizes its output first, then either sums taps directly for one input channel and
 * 32 filters, or unfolds a group of images into a scratch matrix and leaves the sums to one matrix
 * product. Pooling and the dense product work on the same row layout. The functions keep no state:
 * callers own the output and scratch matrices, which must be distinct from the inputs because they
 * are resized or written while the inputs are still being read.
 */
#include "platform/nn/layers.h"

#include <algorithm>

namespace nn {

namespace {

// Images per matrix product, so that the unfolded input of a group stays in the core's cache.
constexpr Eigen::Index kImagesPerProduct = 16;

// One input channel: each output pixel is nine scaled kernel rows summed directly (an unfolding would feed the
// matrix product only nine terms per sum). With the channel count known when compiling (the network's first
// layer has 32), the sum stays in registers.
template <int Channels>
void conv3x3_single_channel(const float* in, ImageShape shape, const FloatMatrix& kernel, const FloatVector& bias,
                            FloatMatrix& output) {
    using Row = Eigen::Matrix<float, 1, Channels>;
    // The fixed-size rows need kernel.cols() to equal Channels; the caller tests this before
    // choosing this path.
    const Eigen::Index h = shape.height, w = shape.width, channels = kernel.cols();
    const Eigen::Map<const Row> offset(bias.data(), channels);
    for (Eigen::Index image = 0; image < shape.images; ++image) {
        const float* plane = in + image * h * w;
        for (Eigen::Index y = 0; y < h; ++y) {
            for (Eigen::Index x = 0; x < w; ++x) {
                Row sum = offset;
                // Clipping the offsets to the image stands in for zero padding, since taps outside
                // would add nothing. At the corner y = 0, x = 0 both offsets run over 0 and 1, so
                // only kernel rows 4, 5, 7 and 8 are summed.
                for (Eigen::Index dy = std::max<Eigen::Index>(-1, -y); dy <= std::min<Eigen::Index>(1, h - 1 - y); ++dy) {
                    for (Eigen::Index dx = std::max<Eigen::Index>(-1, -x); dx <= std::min<Eigen::Index>(1, w - 1 - x);
                         ++dx) {
                        const Eigen::Map<const Row> tap(kernel.data() + ((dy + 1) * 3 + dx + 1) * channels, channels);
                        sum += plane[(y + dy) * w + x + dx] * tap;
                    }
                }
                Eigen::Map<Row>(output.data() + ((image * h + y) * w + x) * channels, channels) = sum.cwiseMax(0.0f);
            }
        }
    }
}

// Writes the 3 × 3 neighbourhoods of the pixels of `images` images, starting at `first`, one row per pixel.
void unfold(const float* in, Eigen::Index channels, ImageShape shape, Eigen::Index first, Eigen::Index images,
            FloatMatrix& columns) {
    const Eigen::Index h = shape.height, w = shape.width;
    // Successive groups of equal size keep the same dimensions, so the resize reallocates only
    // when the size changes.
    columns.resize(images * h * w, 9 * channels);
    float* row = columns.data();
    for (Eigen::Index image = first; image < first + images; ++image) {
        for (Eigen::Index y = 0; y < h; ++y) {
            for (Eigen::Index x = 0; x < w; ++x) {
                const Eigen::Index pixel = (image * h + y) * w + x;
                for (Eigen::Index dy = -1; dy <= 1; ++dy) {
                    for (Eigen::Index dx = -1; dx <= 1; ++dx, row += channels) {
                        // Without this test an offset past an edge would read a pixel of the
                        // adjacent row or image, or memory outside the batch. The zeros must be
                        // written because the scratch still holds values of the previous group.
                        if (y + dy < 0 || y + dy >= h || x + dx < 0 || x + dx >= w) {
                            std::fill(row, row + channels, 0.0f);
                        } else {
                            const float* source = in + (pixel + dy * w + dx) * channels;
                            std::copy(source, source + channels, row);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

void conv3x3_same_relu(const Eigen::Ref<const FloatMatrix>& input, ImageShape shape, const FloatMatrix& kernel,
                       const FloatVector& bias, FloatMatrix& columns, FloatMatrix& output) {
    output.resize(shape.pixels(), kernel.cols());
    if (input.cols() == 1 && kernel.cols() == 32) {
        conv3x3_single_channel<32>(input.data(), shape, kernel, bias, output);
        return;
    }
    const Eigen::Index image_pixels = shape.height * shape.width;
    for (Eigen::Index first = 0; first < shape.images; first += kImagesPerProduct) {
        // The last group may be smaller: 100 images make six groups of 16 and one of 4.
        const Eigen::Index images = std::min(kImagesPerProduct, shape.images - first);
        unfold(input.data(), input.cols(), shape, first, images, columns);
        auto block = output.middleRows(first * image_pixels, images * image_pixels);
        // Writes the product straight into the output rows without a temporary, which is valid
        // because neither factor overlaps them.
        block.noalias() = columns * kernel;
        block = (block.rowwise() + bias).cwiseMax(0.0f);
    }
}

ImageShape max_pool_2x2(const FloatMatrix& input, ImageShape shape, FloatMatrix& output) {
    // Integer division drops the odd edge: 21 × 21 becomes 10 × 10, and that becomes 5 × 5.
    const ImageShape pooled{shape.images, shape.height / 2, shape.width / 2};
    output.resize(pooled.pixels(), input.cols());
    Eigen::Index out = 0;
    for (Eigen::Index image = 0; image < shape.images; ++image) {
        for (Eigen::Index y = 0; y < pooled.height; ++y) {
            // Input rows are counted with the unpooled width, so a dropped column is still stepped
            // over. In 21 × 21 images, image 1 at y = 3 starts at (21 + 6) * 21 = 567.
            const Eigen::Index top = (image * shape.height + 2 * y) * shape.width;
            const Eigen::Index bottom = top + shape.width;
            for (Eigen::Index x = 0; x < pooled.width; ++x, ++out) {
                output.row(out) = input.row(top + 2 * x)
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
