#pragma once
// Owning handles for the XGBoost C API's boosters and data matrices, and the check of its return codes.
#include <xgboost/c_api.h>

#include <memory>
#include <string>
#include <type_traits>

namespace classifier {

struct BoosterDeleter {
    void operator()(void* handle) const { XGBoosterFree(handle); }
};
struct DMatrixDeleter {
    void operator()(void* handle) const { XGDMatrixFree(handle); }
};

using Booster = std::unique_ptr<std::remove_pointer_t<BoosterHandle>, BoosterDeleter>;
using DMatrix = std::unique_ptr<std::remove_pointer_t<DMatrixHandle>, DMatrixDeleter>;

// Throws classifier::Error with `what` and the first line of XGBoost's last error when rc is not 0.
void check_xgboost(int rc, const std::string& what);

// A booster that knows no data yet (ready to load a model).
Booster make_booster();

// A dense matrix of float rows (row-major); NaN marks a missing value.
DMatrix make_dense_dmatrix(const float* values, std::size_t rows, std::size_t cols);

}  // namespace classifier
