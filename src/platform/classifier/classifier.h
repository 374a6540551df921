#pragma once
// A trained two-class classifier stored as an XGBoost model (JSON): loads it and gives the probability of
// the positive class for rows of features.
#include <memory>
#include <string>
#include <vector>

#include "platform/classifier/xgboost_handle.h"
#include "platform/numeric/matrix.h"

namespace classifier {

class Classifier {
  public:
    // Throws classifier::Error when the file is missing, fails the structure check of model_check.h or is not
    // a model XGBoost can read.
    static std::shared_ptr<Classifier> load(const std::string& path);

    // The number of features each row must have.
    int num_features() const { return num_features_; }

    // One probability per row. Models with a logistic output give it directly; models with two soft-max
    // outputs give the second. Throws classifier::Error when the row length is not num_features().
    std::vector<double> predict_positive(const numeric::Matrix& rows) const;

    // Takes a booster that holds a loaded model; `path` names it in messages.
    Classifier(Booster booster, int num_features, std::string path);

  private:
    Booster booster_;
    int num_features_;
    std::string path_;
};

}  // namespace classifier
