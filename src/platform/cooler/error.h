#pragma once
// Failures of the Cooler reader: every message is one sentence that names the file.
#include <stdexcept>

namespace cooler {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file opened, but the address names a group it does not hold (e.g. a resolution it lacks).
class MissingGroupError : public Error {
  public:
    using Error::Error;
};

}  // namespace cooler
