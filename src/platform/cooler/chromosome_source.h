#pragma once
// What the genome helpers need of an opened contact-matrix file: its chromosomes in file order. Declared
// here, with the reader that implements it, so that the reader depends on nothing above it.
#include <cstdint>
#include <string>
#include <vector>

namespace cooler {

class ChromosomeSource {
  public:
    virtual ~ChromosomeSource() = default;
    // Read once when the file is opened; callers read them in place.
    virtual const std::vector<std::string>& chromnames() const = 0;
    virtual const std::vector<std::int64_t>& chromsizes() const = 0;
};

}  // namespace cooler
