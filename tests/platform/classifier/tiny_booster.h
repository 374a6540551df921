#pragma once
// Trains a small XGBoost model through the C API and saves it as JSON, for tests that need a classifier file.
// Two features; rows whose first feature is below 0.5 are negative, the others positive.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/classifier/training.h"

namespace tiny_booster {

using Params = classifier::TrainingParams;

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
    classifier::train_and_save(rows.data(), kRows, 2, labels, params, 20, file.string());
}

}  // namespace tiny_booster
