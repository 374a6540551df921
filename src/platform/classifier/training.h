#pragma once
// Trains a two-class boosted model and stores it in the JSON form the classifier loads; used to make
// classifier files from labelled feature rows.
#include <string>
#include <utility>
#include <vector>

namespace classifier {

using TrainingParams = std::vector<std::pair<std::string, std::string>>;

// Row-major float features (NaN = missing) with one 0/1 label per row; `rounds` boosting rounds.
void train_and_save(const float* rows, std::size_t n_rows, std::size_t n_cols, const std::vector<float>& labels,
                    const TrainingParams& params, int rounds, const std::string& path);

}  // namespace classifier
