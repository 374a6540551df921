#include "platform/classifier/classifier.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/classifier/error.h"

namespace classifier {

namespace {

constexpr const char* kPlainPrediction =
    R"({"type": 0, "training": false, "iteration_begin": 0, "iteration_end": 0, "strict_shape": false})";

}  // namespace

Classifier::Classifier(Booster booster, int num_features, std::string path)
    : booster_(std::move(booster)), num_features_(num_features), path_(std::move(path)) {}

std::shared_ptr<Classifier> Classifier::load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error("The classifier file " + path + " does not exist.");
    Booster booster = make_booster();
    check_xgboost(XGBoosterLoadModel(booster.get(), path.c_str()), "Cannot read the classifier file " + path);
    bst_ulong features = 0;
    check_xgboost(XGBoosterGetNumFeature(booster.get(), &features),
                  "Cannot read the classifier file " + path);
    return std::make_shared<Classifier>(std::move(booster), static_cast<int>(features), path);
}

std::vector<double> Classifier::predict_positive(const numeric::Matrix& rows) const {
    if (rows.cols() != num_features_) {
        throw Error("The classifier " + path_ + " expects rows of " + std::to_string(num_features_) +
                    " features, not " + std::to_string(rows.cols()) + ".");
    }
    const auto n = static_cast<std::size_t>(rows.rows());
    if (n == 0) return {};
    const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> values = rows.cast<float>();
    const DMatrix data = make_dense_dmatrix(values.data(), n, static_cast<std::size_t>(rows.cols()));

    const bst_ulong* shape = nullptr;
    bst_ulong dims = 0;
    const float* result = nullptr;
    check_xgboost(
        XGBoosterPredictFromDMatrix(booster_.get(), data.get(), kPlainPrediction, &shape, &dims, &result),
        "The classifier " + path_ + " failed to predict");

    std::size_t stride = 1, column = 0;
    if (dims == 2 && shape[0] == n && shape[1] == 2) {
        stride = 2;
        column = 1;
    } else if (!(dims == 1 && shape[0] == n) && !(dims == 2 && shape[0] == n && shape[1] == 1)) {
        throw Error("The classifier " + path_ + " is not a two-class model.");
    }
    std::vector<double> positive(n);
    for (std::size_t i = 0; i < n; ++i) positive[i] = result[i * stride + column];
    return positive;
}

}  // namespace classifier
