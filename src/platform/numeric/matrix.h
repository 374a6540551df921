#pragma once
// Dense matrices shared by the readers, engines and figures: row-major doubles, like the files and images.
#include <Eigen/Dense>

namespace numeric {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

}  // namespace numeric
