#pragma once
// Failures of the classifier layer: a model file that is missing or unreadable, or rows it cannot score.
#include <stdexcept>

namespace classifier {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace classifier
