/*
 * Turns XGBoost's return codes into exceptions and hands out owning pointers; a new handle is
 * wrapped only once the call that made it has succeeded.
 */
#include "platform/classifier/xgboost_handle.h"

#include <cmath>

#include "platform/classifier/error.h"

namespace classifier {

void check_xgboost(int rc, const std::string& what) {
    if (rc == 0) return;
    std::string detail = XGBGetLastError();
    // Keeps the message to one line; a text without a newline stays whole.
    if (const auto newline = detail.find('\n'); newline != std::string::npos) detail.resize(newline);
    throw Error(what + " (" + detail + ").");
}

Booster make_booster() {
    BoosterHandle handle = nullptr;
    check_xgboost(XGBoosterCreate(nullptr, 0, &handle), "Cannot create an XGBoost booster");
    return Booster(handle);
}

DMatrix make_dense_dmatrix(const float* values, std::size_t rows, std::size_t cols) {
    DMatrixHandle handle = nullptr;
    check_xgboost(XGDMatrixCreateFromMat(values, rows, cols, std::nanf(""), &handle),
                  "Cannot hand the rows to XGBoost");
    return DMatrix(handle);
}

}  // namespace classifier
