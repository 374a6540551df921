/*
 * Trains a booster on one matrix and its labels, with all parameters set before the first boosting
 * round, then writes the model to a path; the first XGBoost call that fails ends the run with an
 * Error.
 */
#include "platform/classifier/training.h"

#include "platform/classifier/error.h"
#include "platform/classifier/xgboost_handle.h"

namespace classifier {

void train_and_save(const float* rows, std::size_t n_rows, std::size_t n_cols, const std::vector<float>& labels,
                    const TrainingParams& params, int rounds, const std::string& path) {
    if (labels.size() != n_rows) throw Error("Training needs one label per feature row.");
    const DMatrix data = make_dense_dmatrix(rows, n_rows, n_cols);
    check_xgboost(XGDMatrixSetFloatInfo(data.get(), "label", labels.data(), labels.size()), "setting labels");
    const DMatrixHandle sets[] = {data.get()};
    BoosterHandle raw = nullptr;
    check_xgboost(XGBoosterCreate(sets, 1, &raw), "creating a booster");
    // Takes ownership of the handle, so a throw from a later check still frees it; `raw` stays
    // valid for the calls below.
    const Booster booster(raw);
    for (const auto& [key, value] : params) check_xgboost(XGBoosterSetParam(raw, key.c_str(), value.c_str()), key);
    for (int round = 0; round < rounds; ++round) {
        check_xgboost(XGBoosterUpdateOneIter(raw, round, data.get()), "training");
    }
    check_xgboost(XGBoosterSaveModel(raw, path.c_str()), "saving " + path);
}

}  // namespace classifier
