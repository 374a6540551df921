#pragma once
// Reads an SV list (one call per line, six tab-separated fields) into the entries of the SV list box, checked
// against the chromosomes of the open contact-matrix file so that a bad line refuses the whole list.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sv_list_file {

// A line that cannot describe an SV of the open file; the message names the line (counted from 1).
class BadLine : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Chromosome name -> length in base pairs.
using ChromSizes = std::map<std::string, std::int64_t, std::less<>>;

// One entry per line, its fields joined by "," (e.g. chr7,chr12,+-,1000000,2000000,translocation); an empty
// line gives an empty entry. Throws BadLine on the first line with a wrong number of fields, a strand pair
// that is not two of "+"/"-", a chromosome missing from `sizes`, a position that is not a whole number or
// one beyond its chromosome.
std::vector<std::string> read_entries(std::string_view text, const ChromSizes& sizes);

}  // namespace sv_list_file
