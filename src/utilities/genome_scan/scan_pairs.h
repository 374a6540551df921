#pragma once
// The chromosome pairs a genome scan visits, the group each belongs to when a scan is spread over several
// jobs, and the name of the file that keeps a pair's calls.
#include <string>
#include <vector>

namespace genome_scan {

struct ChromPair {
    std::string chr1;
    std::string chr2;
    bool one_chromosome() const { return chr1 == chr2; }
    std::string label() const { return chr1 == chr2 ? chr1 : chr1 + "-" + chr2; }
};

// Every pair (a, b) of the chosen chromosomes with a not after b in the file's order: each chromosome with
// itself first, then the pairs of two. The pairs on one chromosome cost the most (the band near the diagonal
// is called whole), so listing them first spreads them evenly over the groups. `chosen` empty: all of
// `names`. Throws corvex_api::Error for a chosen name the file lacks.
std::vector<ChromPair> chromosome_pairs(const std::vector<std::string>& names,
                                        const std::vector<std::string>& chosen, const std::string& file);

// Whether the pair at `index` of that list belongs to `group` of `groups` (round robin).
inline bool in_group(std::size_t index, int group, int groups) {
    return groups <= 1 || static_cast<int>(index % static_cast<std::size_t>(groups)) == group;
}

// "<chr1>__<chr2>.calls", with any character other than letters, digits, '.', '-' and '_' as '_'.
std::string pair_file_name(const ChromPair& pair);

}  // namespace genome_scan
