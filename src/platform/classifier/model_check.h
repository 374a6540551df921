#pragma once
// Checks that a classifier file is a tree model XGBoost can use safely before XGBoost reads it: XGBoost trusts
// the indices of a model file, so a damaged or hostile one would crash or hang the process inside it.
#include <string>
#include <string_view>

namespace classifier {

// Throws classifier::Error naming `path` and the first problem found: malformed or too deeply nested JSON,
// a booster other than a tree ensemble, a tree count other than declared, a num_feature that is not positive,
// node arrays of the wrong length, child indices outside the tree or looping back, split features not below
// num_feature, or output groups outside the model's.
void check_model_structure(std::string_view text, const std::string& path);

}  // namespace classifier
