/*
 * Builds the ordered list of chromosome pairs to scan and the file name for each. The order
 * matters beyond display, since in_group deals pairs out by their index in this list.
 */
#include "utilities/genome_scan/scan_pairs.h"

#include <algorithm>
#include <cctype>

#include "utilities/corvex_api.h"

namespace genome_scan {

namespace {

// The cast is needed because isalnum is undefined for negative char values, which non-ASCII bytes
// can have.
std::string file_safe(std::string name) {
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    }
    return name;
}

}  // namespace

std::vector<ChromPair> chromosome_pairs(const std::vector<std::string>& names,
                                        const std::vector<std::string>& chosen, const std::string& file) {
    for (const std::string& name : chosen) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            throw corvex_api::Error("The file " + file + " has no chromosome " + name + ".");
        }
    }
    std::vector<std::string> kept;
    // Walking the file's names instead of the chosen ones gives the file's order and lists a name
    // chosen twice only once.
    for (const std::string& name : names) {
        if (chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end())
            kept.push_back(name);
    }
    std::vector<ChromPair> pairs;
    // Chromosomes A, B, C give A-A, B-B, C-C, A-B, A-C, B-C. With two groups, group 0 takes A-A,
    // C-C, A-C and group 1 takes B-B, A-B, B-C. Jobs that share a scan must all build the same
    // list, or pairs are scanned twice or left out.
    for (const std::string& name : kept) pairs.push_back({name, name});
    for (std::size_t a = 0; a < kept.size(); ++a) {
        for (std::size_t b = a + 1; b < kept.size(); ++b) pairs.push_back({kept[a], kept[b]});
    }
    return pairs;
}

std::string pair_file_name(const ChromPair& pair) {
    return file_safe(pair.chr1) + "__" + file_safe(pair.chr2) + ".calls";
}

}  // namespace genome_scan
