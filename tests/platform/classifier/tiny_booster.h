#pragma once
// Trains a small XGBoost model through the C API and saves it as JSON, for tests that need a classifier file.
// Two features; rows whose first feature is below 0.5 are negative, the others positive.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/classifier/xgboost_handle.h"

namespace tiny_booster {

using Params = std::vector<std::pair<std::string, std::string>>;

inline const Params& logistic() {
    static const Params params = {{"objective", "binary:logistic"}, {"max_depth", "2"}, {"nthread", "1"}};
    return params;
}

inline void train_and_save(const Params& params, const std::filesystem::path& file) {
    constexpr int kRows = 40;
    std::vector<float> rows, labels;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(static_cast<float>(i) / kRows + (i < kRows / 2 ? 0.0f : 0.1f));
        rows.push_back(static_cast<float>(i % 7));
        labels.push_back(i < kRows / 2 ? 0.0f : 1.0f);
    }
    using classifier::check_xgboost;
    const classifier::DMatrix data = classifier::make_dense_dmatrix(rows.data(), kRows, 2);
    check_xgboost(XGDMatrixSetFloatInfo(data.get(), "label", labels.data(), kRows), "label");
    DMatrixHandle sets[] = {data.get()};
    BoosterHandle raw = nullptr;
    check_xgboost(XGBoosterCreate(sets, 1, &raw), "create");
    const classifier::Booster booster(raw);
    for (const auto& [key, value] : params)
        check_xgboost(XGBoosterSetParam(raw, key.c_str(), value.c_str()), key);
    for (int iter = 0; iter < 20; ++iter)
        check_xgboost(XGBoosterUpdateOneIter(raw, iter, data.get()), "train");
    check_xgboost(XGBoosterSaveModel(raw, file.c_str()), "save");
}

}  // namespace tiny_booster
