#pragma once
// Failures of the network runtime: a weight file that cannot be read or does not fit the network.
#include <stdexcept>

namespace nn {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace nn
