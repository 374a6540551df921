#pragma once
// Why the first-run installation could not fetch or unpack its archives, in one sentence.
#include <stdexcept>

namespace install {

class InstallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace install
