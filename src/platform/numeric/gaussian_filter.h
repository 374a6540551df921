#pragma once
// Gaussian smoothing of 2-D arrays with the semantics of scipy.ndimage.gaussian_filter on float64 input:
// separable (rows axis first), kernel radius int(truncate * sigma + 0.5), border mode "reflect"
// (mirrored including the edge value: d c b a | a b c d | d c b a).
#include <vector>

#include "platform/numeric/matrix.h"

namespace numeric {

// Holds the kernel of one sigma and a line buffer, so that filtering many small windows allocates nothing
// after the first call. Not thread-safe: give each thread its own filter.
class GaussianFilter {
  public:
    // A sigma not above 1e-15 (or NaN) leaves arrays unchanged, as SciPy does.
    // Throws Error when int(truncate * sigma + 0.5) is not a radius from 0 to 999,999.
    explicit GaussianFilter(double sigma, double truncate = 4.0);

    // Writes the filtered input into output (resized when needed); output may be the input itself.
    void apply(const Matrix& input, Matrix& output);
    Matrix operator()(const Matrix& input);

    int radius() const { return radius_; }
    const std::vector<double>& weights() const { return weights_; }

  private:
    void filter_lines(Matrix& data, bool along_columns);

    int radius_ = 0;
    bool identity_ = false;
    std::vector<double> weights_;  // 2 * radius + 1 values, normalised to sum 1
    std::vector<double> line_;     // one line with its mirrored margins
};

Matrix gaussian_filter(const Matrix& input, double sigma, double truncate = 4.0);

}  // namespace numeric
