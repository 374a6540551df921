/*
 * Turns the records of one chromosome pair into tab-separated text and back. The first line
 * carries the settings and the last is an end line; a file counts as usable only when both are as
 * expected and every line between them parses. Loading therefore gives either the full list that
 * was stored or nothing, and nothing makes the caller scan the pair again.
 */
#include "utilities/genome_scan/pair_store.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "utilities/genome_scan/atomic_file.h"

namespace genome_scan {

namespace {

constexpr const char* kHeader = "# corvex-scan pair calls: ";

// %.17g gives back the same double when read.
std::string exact(double value) {
    // The longest such text has 24 characters (sign, 17 digits, point and an exponent such as
    // e-308), so it is never cut.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::optional<ResolvedRecord> parse_line(const std::string& line) {
    std::istringstream in(line);
    ResolvedRecord r{};
    auto& p = r.record.probabilities;
    // The fields come in the order store_pair writes them. One that is absent or not a number
    // fails the whole chain, and load_pair then rejects the file rather than that line alone.
    if (!(in >> r.resolution >> r.record.chr1 >> r.record.pos1 >> r.record.chr2 >> r.record.pos2 >> p[0] >>
          p[1] >> p[2] >> p[3] >> r.record.centre)) {
        return std::nullopt;
    }
    return r;
}

}  // namespace

void store_pair(const std::string& path, const std::string& settings,
                const std::vector<ResolvedRecord>& records) {
    std::string text = kHeader + settings + "\n";
    for (const ResolvedRecord& r : records) {
        const auto& p = r.record.probabilities;
        text += std::to_string(r.resolution) + "\t" + r.record.chr1 + "\t" + std::to_string(r.record.pos1) +
                "\t" + r.record.chr2 + "\t" + std::to_string(r.record.pos2) + "\t" + exact(p[0]) + "\t" +
                exact(p[1]) + "\t" + exact(p[2]) + "\t" + exact(p[3]) + "\t" + exact(r.record.centre) + "\n";
    }
    // The end line tells a complete file from one cut short by a full disk.
    write_atomically(path, text + "# end\n");
}

// A pair scanned without a call is stored as header and end line and comes back as an empty list,
// which differs from nullopt: it is not scanned again.
std::optional<std::vector<ResolvedRecord>> load_pair(const std::string& path, const std::string& settings) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader + settings) return std::nullopt;
    std::vector<ResolvedRecord> records;
    while (std::getline(in, line)) {
        if (line == "# end") return records;
        const auto record = parse_line(line);
        if (!record) return std::nullopt;
        records.push_back(*record);
    }
    return std::nullopt;
}

}  // namespace genome_scan
