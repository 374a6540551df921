/*
 * Loads a model in fixed stages and then scores rows with it. The file is size-checked, read into
 * memory once and passed through check_model_structure, and only then does XGBoost parse the same
 * text. Prediction converts the rows to XGBoost's float layout and picks the positive-class value
 * out of whichever result shape the model yields.
 */
#include "platform/classifier/classifier.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/classifier/error.h"
#include "platform/classifier/model_check.h"

namespace classifier {

namespace {

// The empty iteration range 0 to 0 makes XGBoost use all trees. With strict_shape false the result
// may have one or two dimensions, which is why predict_positive inspects the shape.
constexpr const char* kPlainPrediction =
    R"({"type": 0, "training": false, "iteration_begin": 0, "iteration_end": 0, "strict_shape": false})";

// Far above any model this application trains; keeps a stray huge file from being parsed into memory.
constexpr std::uintmax_t kMaxModelBytes = 64u << 20;

std::string read_model_text(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxModelBytes)
        throw Error("The classifier file " + path + " is larger than 64 MiB or cannot be sized.");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Asking for exactly the measured size makes the read fail if the file has shrunk since. An
    // empty file passes here and is refused by the JSON parser as an early end.
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        throw Error("The classifier file " + path + " cannot be read.");
    return text;
}

}  // namespace

Classifier::Classifier(Booster booster, int num_features, std::string path)
    : booster_(std::move(booster)), num_features_(num_features), path_(std::move(path)) {}

std::shared_ptr<Classifier> Classifier::load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error("The classifier file " + path + " does not exist.");
    const std::string text = read_model_text(path);
    check_model_structure(text, path);
    Booster booster = make_booster();
    // The checked bytes themselves go to XGBoost, so the file cannot change in between.
    check_xgboost(XGBoosterLoadModelFromBuffer(booster.get(), text.data(), text.size()),
                  "Cannot read the classifier file " + path);
    bst_ulong features = 0;
    check_xgboost(XGBoosterGetNumFeature(booster.get(), &features),
                  "Cannot read the classifier file " + path);
    // The cast to int cannot overflow for a count equal to num_feature, which
    // check_model_structure has limited to the int32 range.
    return std::make_shared<Classifier>(std::move(booster), static_cast<int>(features), path);
}

std::vector<double> Classifier::predict_positive(const numeric::Matrix& rows) const {
    if (rows.cols() != num_features_) {
        throw Error("The classifier " + path_ + " expects rows of " + std::to_string(num_features_) +
                    " features, not " + std::to_string(rows.cols()) + ".");
    }
    const auto n = static_cast<std::size_t>(rows.rows());
    if (n == 0) return {};
    // numeric::Matrix values are narrowed to float and laid out row after row, the order in which
    // the dense DMatrix is read.
    const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> values = rows.cast<float>();
    const DMatrix data = make_dense_dmatrix(values.data(), n, static_cast<std::size_t>(rows.cols()));

    const bst_ulong* shape = nullptr;
    bst_ulong dims = 0;
    const float* result = nullptr;
    check_xgboost(
        XGBoosterPredictFromDMatrix(booster_.get(), data.get(), kPlainPrediction, &shape, &dims, &result),
        "The classifier " + path_ + " failed to predict");

    // The result is one flat array. With one value per row, row i is result[i]; with two per row
    // the second is wanted, so row 3 reads result[3 * 2 + 1], which is result[7].
    std::size_t stride = 1, column = 0;
    if (dims == 2 && shape[0] == n && shape[1] == 2) {
        stride = 2;
        column = 1;
    } else if (!(dims == 1 && shape[0] == n) && !(dims == 2 && shape[0] == n && shape[1] == 1)) {
        throw Error("The classifier " + path_ + " is not a two-class model.");
    }
    // XGBoost owns the result buffer and may reuse it on the booster's next call, so the values
    // are copied out before returning.
    std::vector<double> positive(n);
    for (std::size_t i = 0; i < n; ++i) positive[i] = result[i * stride + column];
    return positive;
}

}  // namespace classifier
