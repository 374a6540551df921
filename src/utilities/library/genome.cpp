/*
 * Answers questions about chromosome names, lengths and offsets from a constant table of
 * assemblies and from the chromosomes a file lists. Names are compared without their "chr" prefix
 * where a file may use either style. Functions that take a genome look it up first, and an unknown
 * one gives an empty result, except that get_listed_chroms() then keeps the file's order.
 * Whole-genome positions rest on get_cum_sum(), whose offsets get_chr_name() searches.
 */
#include "utilities/library/genome.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace library {
namespace {

// X and Y sit at the fixed indexes 22 and 23 whatever the number of autosomes, so readers must
// stop at `autosomes` to stay off the zero entries.
struct Assembly {
    const char* name;
    int autosomes;
    std::array<std::int64_t, 24> lengths;  // chr1 … chr22 (unused tail zero for mouse), then X, Y
};

constexpr Assembly kAssemblies[] = {
    {"hg38", 22, {248956422, 242193529, 198295559, 190214555, 181538259, 170805979, 159345973, 145138636,
                  138394717, 133797422, 135086622, 133275309, 114364328, 107043718, 101991189, 90338345,
                  83257441, 80373285, 58617616, 64444167, 46709983, 50818468, 156040895, 57227415}},
    {"hg19", 22, {249250621, 243199373, 198022430, 191154276, 180915260, 171115067, 159138663, 146364022,
                  141213431, 135534747, 135006516, 133851895, 115169878, 107349540, 102531392, 90354753,
                  81195210, 78077248, 59128983, 63025520, 48129895, 51304566, 155270560, 59373566}},
    {"mm10", 19, {195471971, 182113224, 160039680, 156508116, 151834684, 149736546, 145441459, 129401213,
                  124595110, 130694993, 122082543, 120129022, 120421639, 124902244, 104043685, 98207768,
                  94987271, 90702639, 61431566, 0, 0, 0, 171031299, 91744698}},
};

const Assembly* find_assembly(const std::string& genome) {
    for (const Assembly& assembly : kAssemblies) {
        if (genome == assembly.name) return &assembly;
    }
    return nullptr;
}

std::int64_t x_length(const Assembly& a) { return a.lengths[22]; }
std::int64_t y_length(const Assembly& a) { return a.lengths[23]; }

// The autosome number of "chrN" when N is an autosome of the assembly, else 0.
int autosome_number(const Assembly& a, const std::string& chrom) {
    // Four or five characters leave one or two digits, so the number cannot overflow.
    if (chrom.rfind("chr", 0) != 0 || chrom.size() < 4 || chrom.size() > 5) return 0;
    int number = 0;
    for (char c : chrom.substr(3)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    // A leading zero is refused, so "chr01" is not chr1; "chr20" gives 0 for mm10, which has 19
    // autosomes.
    const bool canonical = chrom[3] != '0';
    return canonical && number >= 1 && number <= a.autosomes ? number : 0;
}

// The assembly's chromosomes by key ("1" … "22", "X", "Y") with their lengths, in the assembly's order.
std::vector<std::pair<std::string, std::int64_t>> keyed_lengths(const Assembly& a) {
    std::vector<std::pair<std::string, std::int64_t>> keyed;
    for (int i = 1; i <= a.autosomes; ++i)
        keyed.emplace_back(std::to_string(i), a.lengths[std::size_t(i - 1)]);
    keyed.emplace_back("X", x_length(a));
    keyed.emplace_back("Y", y_length(a));
    return keyed;
}

}  // namespace

std::string chrom_key(const std::string& name) { return name.rfind("chr", 0) == 0 ? name.substr(3) : name; }

FileChroms get_file_chroms(const cooler::ChromosomeSource& clr) {
    const std::vector<std::string>& names = clr.chromnames();
    const std::vector<std::int64_t>& sizes = clr.chromsizes();
    FileChroms chroms;
    for (std::size_t i = 0; i < names.size() && i < sizes.size(); ++i)
        chroms.emplace_back(names[i], sizes[i]);
    return chroms;
}

bool fits_assembly(const std::string& genome, const FileChroms& chroms) {
    const Assembly* a = find_assembly(genome);
    if (!a) return false;
    for (const auto& [key, length] : keyed_lengths(*a)) {
        const auto found = std::find_if(chroms.begin(), chroms.end(),
                                        [&key](const auto& chrom) { return chrom_key(chrom.first) == key; });
        // A missing chromosome rules the assembly out unless it is Y, while one that is present
        // must match in length, Y included.
        if (found == chroms.end() ? key != "Y" : found->second != length) return false;
    }
    return true;
}

std::optional<std::string> matching_assembly(const FileChroms& chroms) {
    std::optional<std::string> match;
    for (const Assembly& a : kAssemblies) {
        if (!fits_assembly(a.name, chroms)) continue;
        // A second fit makes the answer ambiguous, so none is returned rather than the first in
        // the table.
        if (match) return std::nullopt;
        match = a.name;
    }
    return match;
}

std::optional<std::int64_t> get_file_chr_len(const FileChroms& chroms, const std::string& genome,
                                             const std::string& chrom) {
    // Without a known assembly there is no answer, even when the file lists the chromosome.
    if (!find_assembly(genome)) return std::nullopt;
    const auto named = [&chroms](const auto& same) {
        return std::find_if(chroms.begin(), chroms.end(), [&same](const auto& c) { return same(c.first); });
    };
    auto found = named([&chrom](const std::string& name) { return name == chrom; });
    if (found == chroms.end()) {
        // The looser match comes second so that an exact name wins in a file holding both "1" and
        // "chr1".
        found = named([key = chrom_key(chrom)](const std::string& name) { return chrom_key(name) == key; });
    }
    return found != chroms.end() ? found->second : get_chr_len(genome, chrom);
}

std::optional<std::int64_t> get_file_chr_len(const cooler::ChromosomeSource& clr, const std::string& genome,
                                             const std::string& chrom) {
    return get_file_chr_len(get_file_chroms(clr), genome, chrom);
}

std::vector<std::string> get_listed_chroms(const std::string& genome, const FileChroms& chroms) {
    FileChroms kept;
    std::copy_if(chroms.begin(), chroms.end(), std::back_inserter(kept),
                 [](const auto& chrom) { return !is_excluded_chromosome(chrom.first); });
    // A chromosome is the assembly's when its name and its length are: a yeast chrX is not a human one.
    const Assembly* a = find_assembly(genome);
    const std::vector<std::pair<std::string, std::int64_t>> order = a ? keyed_lengths(*a) : decltype(order){};
    // The rank is the position in the assembly's order. A chromosome whose name or length differs
    // gets the end position, which places it after all the matching ones.
    const auto rank = [&order](const std::pair<std::string, std::int64_t>& chrom) {
        const std::pair<std::string, std::int64_t> keyed{chrom_key(chrom.first), chrom.second};
        return std::find(order.begin(), order.end(), keyed) - order.begin();
    };
    // The sort must be stable: chromosomes outside the assembly share one rank and keep the file's
    // order. With an unknown genome all ranks are 0 and nothing moves.
    std::stable_sort(kept.begin(), kept.end(),
                     [&rank](const auto& x, const auto& y) { return rank(x) < rank(y); });
    std::vector<std::string> names;
    for (const auto& chrom : kept) names.push_back(chrom.first);
    return names;
}

std::optional<std::vector<std::string>> get_chrom_list(const std::string& genome, const std::string& vis_type) {
    const Assembly* a = find_assembly(genome);
    if (!a) return std::nullopt;
    std::vector<std::string> names;
    // "ALL" takes position 0, which makes chrN's position N, the numbering get_chr_num() uses.
    if (vis_type == "std") names.push_back("ALL");
    for (int i = 1; i <= a->autosomes; ++i) names.push_back("chr" + std::to_string(i));
    names.push_back("chrX");
    names.push_back("chrY");
    return names;
}

std::optional<std::int64_t> get_chr_len(const std::string& genome, const std::string& chrom) {
    const Assembly* a = find_assembly(genome);
    if (!a) return std::nullopt;
    // autosome_number() gives 0 for anything but an autosome, so the index never falls below zero.
    if (int n = autosome_number(*a, chrom)) return a->lengths[n - 1];
    return chrom == "chrX" ? x_length(*a) : y_length(*a);
}

std::optional<int> get_chr_num(const std::string& genome, const std::string& chrom) {
    const Assembly* a = find_assembly(genome);
    if (!a) return std::nullopt;
    // X and Y follow the autosomes: 23 and 24 for the human assemblies, 20 and 21 for mm10.
    if (chrom == "X") return a->autosomes + 1;
    if (chrom == "Y") return a->autosomes + 2;
    try {
        std::size_t used = 0;
        const int number = std::stoi(chrom, &used);
        // std::stoi stops at the first character that is no digit, so the whole text must have
        // been used: "7" gives 7 and "7a" gives none. Text without a number, such as "chr7", or
        // one too large for an int throws and also ends as none.
        if (used == chrom.size()) return number;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool is_excluded_chromosome(const std::string& name) {
    if (name.find('_') != std::string::npos) return true;
    // This skips a leading run of the letters c, h and r in any order, so "chrM" and "M" both
    // leave "M".
    const std::size_t first = name.find_first_not_of("chr");
    const std::string rest = first == std::string::npos ? std::string() : name.substr(first);
    return rest == "M" || rest == "MT" || rest == "EBV";
}

std::vector<std::string> get_kept_chroms(const cooler::ChromosomeSource& clr) {
    std::vector<std::string> kept;
    for (const std::string& name : clr.chromnames()) {
        if (!is_excluded_chromosome(name)) kept.push_back(name);
    }
    return kept;
}

std::vector<std::int64_t> get_cum_sum(const cooler::ChromosomeSource& clr, std::int64_t res) {
    const std::vector<std::string>& names = clr.chromnames();
    const std::vector<std::int64_t>& sizes = clr.chromsizes();
    std::vector<std::int64_t> offsets{0};
    for (std::size_t i = 0; i < names.size() && i < sizes.size(); ++i) {
        if (is_excluded_chromosome(names[i])) continue;
        // A partly filled last bin counts as a whole one: 25 bases at a bin size of 10 make 3
        // bins. Excluded chromosomes add no entry, so the result has one more entry than there are
        // kept chromosomes.
        offsets.push_back(offsets.back() + (sizes[i] + res - 1) / res);
    }
    return offsets;
}

std::optional<std::string> get_chr_name(const cooler::ChromosomeSource& clr, const std::string& genome, std::int64_t res,
                                        double coord) {
    const Assembly* a = find_assembly(genome);
    if (!a) return std::nullopt;
    const std::vector<std::int64_t> offsets = get_cum_sum(clr, res);
    const auto t = static_cast<std::int64_t>(std::trunc(coord));
    // The first offset not below the position ends the chromosome that holds it. For hg38 lengths
    // at 1,000,000 the offsets start 0, 249, 492, so position 300 stops at index 2 and gives "2".
    // The index is a chromosome number only when the file's kept chromosomes run from 1 through
    // the autosomes, then X, then Y.
    const auto found = std::find_if(offsets.begin(), offsets.end(), [t](std::int64_t o) { return t <= o; });
    const auto k = static_cast<int>(found - offsets.begin());
    if (k == a->autosomes + 1) return "X";
    if (k == a->autosomes + 2) return "Y";
    return std::to_string(k);
}

std::optional<double> get_axis_max(const std::string& genome, const std::string& chrom, std::int64_t res) {
    const std::optional<std::int64_t> length = get_chr_len(genome, chrom);
    if (!length) return std::nullopt;
    const auto bp = static_cast<double>(*length);
    // At 10,000 there are 100 bins per megabase, so hg38 chr1 comes to about 24895.64 bins. The
    // fraction is kept here, unlike in get_cum_sum(), which rounds up.
    if (res <= 1000000) return bp * (1000000.0 / static_cast<double>(res)) / 1000000.0;
    return bp / static_cast<double>(res);
}

}  // namespace library
