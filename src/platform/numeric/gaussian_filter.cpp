/*
 * Smooths a matrix by running one normalised, symmetric kernel down the columns and then along the
 * rows. The constructor computes the weights once; each pass copies a line into a shared buffer,
 * extends it by mirrored margins and writes the weighted sums back in place. Both passes and
 * successive calls reuse that buffer, which is why applying the filter is not const. A sigma too
 * small to matter skips the kernel and both passes.
 */
#include "platform/numeric/gaussian_filter.h"

#include <cmath>
#include <cstddef>

#include "platform/numeric/error.h"

namespace numeric {

namespace {

// NumPy's pairwise summation (blocks of eight), so that the kernel is normalised exactly as SciPy does.
double pairwise_sum(const double* a, std::ptrdiff_t n) {
    if (n < 8) {
        double sum = 0.0;
        for (std::ptrdiff_t i = 0; i < n; ++i) sum += a[i];
        return sum;
    }
    if (n <= 128) {
        double r[8];
        for (int j = 0; j < 8; ++j) r[j] = a[j];
        std::ptrdiff_t i = 8;
        // Stops at the last full block: for n = 20 the blocks start at 0 and 8, and the values 16
        // to 19 are added one by one below.
        for (; i < n - n % 8; i += 8)
            for (int j = 0; j < 8; ++j) r[j] += a[i + j];
        double sum = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
        for (; i < n; ++i) sum += a[i];
        return sum;
    }
    std::ptrdiff_t half = n / 2;
    // Keeps the left part a multiple of eight: n = 200 splits into 96 and 104. Another split would
    // add in a different order and could change the last bits.
    half -= half % 8;
    return pairwise_sum(a, half) + pairwise_sum(a + half, n - half);
}

// Index of the sample that a position outside 0..n-1 mirrors (period 2n, edge value repeated).
std::ptrdiff_t reflect(std::ptrdiff_t i, std::ptrdiff_t n) {
    // Taking the remainder first handles positions several lengths away, as when the radius
    // exceeds the line. For n = 4, position -1 becomes 7 and mirrors to 0, and position 4 mirrors
    // to 3.
    const std::ptrdiff_t period = 2 * n;
    std::ptrdiff_t j = i % period;
    if (j < 0) j += period;
    return j < n ? j : period - 1 - j;
}

}  // namespace

GaussianFilter::GaussianFilter(double sigma, double truncate) {
    identity_ = !(sigma > 1e-15);
    if (identity_) return;
    const double reach = truncate * sigma + 0.5;
    // Must precede the cast, which is undefined for NaN or values an int cannot hold. With sigma =
    // 1 and truncate = 4, reach is 4.5, the radius 4 and the kernel nine weights long.
    if (!(reach > -1.0 && reach < 1e6))
        throw Error("The Gaussian kernel radius must be a non-negative whole number below one million.");
    radius_ = static_cast<int>(reach);
    const double scale = -0.5 / (sigma * sigma);
    weights_.resize(2 * radius_ + 1);
    for (int x = -radius_; x <= radius_; ++x)
        weights_[x + radius_] = std::exp(scale * static_cast<double>(static_cast<long long>(x) * x));
    const double sum = pairwise_sum(weights_.data(), static_cast<std::ptrdiff_t>(weights_.size()));
    for (double& w : weights_) w /= sum;
}

void GaussianFilter::apply(const Matrix& input, Matrix& output) {
    // The passes work in place on output, so a separate input is copied first and stays untouched.
    if (&output != &input) output = input;
    if (identity_ || output.size() == 0) return;
    filter_lines(output, true);
    filter_lines(output, false);
}

Matrix GaussianFilter::operator()(const Matrix& input) {
    Matrix output;
    apply(input, output);
    return output;
}

// SciPy's symmetric correlation: centre term first, then the mirrored pairs from the outermost inwards.
void GaussianFilter::filter_lines(Matrix& data, bool along_columns) {
    const std::ptrdiff_t length = along_columns ? data.rows() : data.cols();
    const std::ptrdiff_t lines = along_columns ? data.cols() : data.rows();
    const std::ptrdiff_t step = along_columns ? data.cols() : 1;
    const std::ptrdiff_t stride = along_columns ? 1 : data.cols();
    line_.resize(static_cast<std::size_t>(length + 2 * radius_));
    // Points at the centre weight, so offsets from -radius to radius index it directly.
    const double* w = weights_.data() + radius_;
    for (std::ptrdiff_t l = 0; l < lines; ++l) {
        double* values = data.data() + l * stride;
        double* line = line_.data() + radius_;
        // Sums must read the original samples, and values is overwritten below, hence the copy.
        for (std::ptrdiff_t i = 0; i < length; ++i) line[i] = values[i * step];
        for (std::ptrdiff_t i = 1; i <= radius_; ++i) {
            line[-i] = line[reflect(-i, length)];
            line[length - 1 + i] = line[reflect(length - 1 + i, length)];
        }
        const double* centre = line;
        for (std::ptrdiff_t i = 0; i < length; ++i, ++centre) {
            double sum = centre[0] * w[0];
            // Symmetry lets one weight serve both samples of a pair.
            for (std::ptrdiff_t j = -radius_; j < 0; ++j) sum += (centre[j] + centre[-j]) * w[j];
            values[i * step] = sum;
        }
    }
}

Matrix gaussian_filter(const Matrix& input, double sigma, double truncate) {
    return GaussianFilter(sigma, truncate)(input);
}

}  // namespace numeric
