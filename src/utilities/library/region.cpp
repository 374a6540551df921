/*
 * Builds regions through factories and turns them into texts and back. The kind of a region lies
 * in two members: the whole genome sets _whole_genome, a span fills _span, and a whole chromosome
 * does neither.
 */
#include "utilities/library/region.h"

#include <stdexcept>

namespace library {

namespace {

constexpr const char* kWholeGenome = "ALL";
constexpr const char* kChromosomeEnd = "all";

std::int64_t parse_bound(const std::string& text) {
    std::size_t used = 0;
    const std::int64_t value = text.empty() ? 0 : std::stoll(text, &used);
    // stoll stops at the first character it cannot use, so "12kb" reads 2 of 4 characters and is
    // refused instead of passing as 12.
    if (text.empty() || used != text.size())
        throw std::invalid_argument("The bound \"" + text + "\" is not a position in base pairs.");
    return value;
}

}  // namespace

Region Region::whole_genome() {
    Region region;
    region._chrom = kWholeGenome;
    region._whole_genome = true;
    return region;
}

Region Region::whole_chromosome(std::string chrom) {
    Region region;
    region._chrom = std::move(chrom);
    return region;
}

Region Region::span(std::string chrom, std::int64_t start, std::int64_t end) {
    Region region = whole_chromosome(std::move(chrom));
    region._span = Span{start, end};
    return region;
}

Region Region::from_texts(const std::string& chrom, const std::string& start, const std::string& end) {
    if (chrom == kWholeGenome) return whole_genome();
    // One "all" is enough, and the other bound is then dropped without being parsed: "all" with
    // "5000" gives the whole chromosome.
    if (start == kChromosomeEnd || end == kChromosomeEnd) return whole_chromosome(chrom);
    return span(chrom, parse_bound(start), parse_bound(end));
}

std::string Region::start_text() const { return _span ? std::to_string(_span->start) : kChromosomeEnd; }

std::string Region::end_text() const { return _span ? std::to_string(_span->end) : kChromosomeEnd; }

std::string Region::fetch_text() const {
    // Testing _span first keeps the word "all" out of the reader's text.
    return _span ? _chrom + ":" + start_text() + "-" + end_text() : _chrom;
}

}  // namespace library
