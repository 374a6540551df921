#pragma once
// Failures of the numeric kit: an argument its reference implementation would refuse; one sentence each.
#include <stdexcept>

namespace numeric {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace numeric
