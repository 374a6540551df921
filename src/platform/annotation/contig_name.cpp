/*
 * Reduces the spellings of a contig to one form. query_contig starts from canonical_contig and
 * then also resolves numbers just past the autosomes, which depends on the species.
 */
#include "platform/annotation/contig_name.h"

#include <algorithm>
#include <cctype>

namespace annotation {
namespace {

bool is_number(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Zero marks a species without known numbering, for which query_contig leaves numbers as they are.
int autosome_count(std::string_view species) {
    if (species == "human") return 22;
    if (species == "mouse") return 19;
    return 0;
}

}  // namespace

std::string canonical_contig(std::string_view name) {
    // The length test keeps a bare "chr" from becoming an empty name.
    if (name.size() > 3 && upper(name.substr(0, 3)) == "CHR") name.remove_prefix(3);
    const std::string upper_name = upper(name);
    if (upper_name == "X" || upper_name == "Y" || upper_name == "MT") return upper_name;
    if (upper_name == "M") return "MT";
    return std::string(name);
}

std::string query_contig(std::string_view name, std::string_view species) {
    std::string contig = canonical_contig(name);
    const int autosomes = autosome_count(species);
    // At most three digits, so stoi cannot overflow.
    if (autosomes > 0 && is_number(contig) && contig.size() <= 3) {
        const int number = std::stoi(contig);
        // For mouse "chr20" is 19 + 1 and gives "X", while for human it stays "20".
        if (number == autosomes + 1) return "X";
        if (number == autosomes + 2) return "Y";
        // Going through the number drops leading zeros, so "01" becomes "1".
        return std::to_string(number);
    }
    return contig;
}

// Expects the canonical spelling: "chrX" or "x" would give false.
bool is_primary_contig(std::string_view canonical_name) {
    return is_number(canonical_name) || canonical_name == "X" || canonical_name == "Y" ||
           canonical_name == "MT";
}

}  // namespace annotation
