#pragma once
// A region of a contact map: a span of one chromosome, a whole chromosome, or the whole genome. The windows
// and the model spell a whole chromosome's bounds "all" and the whole genome's chromosome "ALL"; this type is
// where those texts are read and written.
#include <cstdint>
#include <optional>
#include <string>

namespace library {

// [start, end] in base pairs.
struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const Span&) const = default;
};

class Region {
  public:
    static Region whole_genome();
    static Region whole_chromosome(std::string chrom);
    static Region span(std::string chrom, std::int64_t start, std::int64_t end);
    // chrom "ALL" is the whole genome; a bound "all" (either one) the whole chromosome; otherwise decimal
    // base pairs (std::invalid_argument when not).
    static Region from_texts(const std::string& chrom, const std::string& start, const std::string& end);

    bool is_whole_genome() const { return _whole_genome; }
    bool is_whole_chromosome() const { return !_whole_genome && !_span; }
    // "ALL" for the whole genome.
    const std::string& chrom() const { return _chrom; }
    const std::optional<Span>& bounds() const { return _span; }

    // The bounds as the model keeps them: decimal base pairs, or "all".
    std::string start_text() const;
    std::string end_text() const;
    // The reader's region: "chr1" or "chr1:1000-2000".
    std::string fetch_text() const;

    bool operator==(const Region&) const = default;

  private:
    Region() = default;

    std::string _chrom;
    std::optional<Span> _span;
    bool _whole_genome = false;
};

}  // namespace library
