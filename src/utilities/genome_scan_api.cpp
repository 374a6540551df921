/*
 * Runs a whole scan: opens the sources, lists the pairs of this job's group, and goes through them
 * one by one. A pair whose stored file matches the settings is read back; any other is scanned at
 * every resolution and, given an output folder, stored. The records of all pairs are then turned
 * into calls together and, for an undivided scan, written as two lists. A cancelled scan ends in
 * an exception, but the pairs already stored remain for the next run.
 */
#include "utilities/genome_scan_api.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "utilities/genome_scan/atomic_file.h"
#include "utilities/genome_scan/pair_scan.h"
#include "utilities/genome_scan/pair_store.h"
#include "utilities/genome_scan/scan_calls.h"
#include "utilities/genome_scan/scan_pairs.h"
#include "utilities/genome_scan/scan_sources.h"
#include "utilities/library/balance.h"

namespace genome_scan_api {

namespace {

namespace fs = std::filesystem;
using genome_scan::ChromPair;
using genome_scan::ResolutionSource;
using genome_scan::ResolvedRecord;

// What makes two scans' pair files interchangeable: the way calls are made (a version, raised whenever it
// changes), the file (by name and size) and every setting that changes the calls.
constexpr const char* kCallingVersion = "3";

// An example is "v3 sample.mcool 1048576 10000 50000", then the balance text and the cutoff. The
// folder of the file is left out, so moving it keeps the pair files valid, and the sources are
// sorted, so the order of the requested resolutions makes no difference. The group is left out as
// well: a later undivided scan in the same folder can use the pair files of all groups. The text
// must stay on one line, because load_pair compares it with the first line only.
std::string settings_text(const ScanRequest& request, const std::vector<ResolutionSource>& sources) {
    std::string text = std::string("v") + kCallingVersion + " " + fs::path(request.file).filename().string() +
                       " " + std::to_string(fs::file_size(request.file));
    for (const ResolutionSource& s : sources) text += " " + std::to_string(s.resolution);
    char cutoff[40];
    std::snprintf(cutoff, sizeof cutoff, "%.17g", request.cutoff);
    return text + " " + request.balance + " " + cutoff;
}

void prepare_out_dir(const std::string& out_dir) {
    std::error_code ec;
    fs::create_directories(fs::path(out_dir) / kPairsFolder, ec);
    // The return value of create_directories cannot serve as the test, as it is also false when
    // the folder already exists.
    if (ec || !fs::is_directory(fs::path(out_dir) / kPairsFolder)) {
        throw corvex_api::Error("The output folder " + out_dir + " cannot be created.");
    }
    // A folder that cannot take a file would fail only after the first pair; find out now.
    genome_scan::write_atomically((fs::path(out_dir) / kPairsFolder / ".writable").string(), "");
}

// Millions are tested first because they are multiples of 1000 too. Only whole units are used:
// 2500000 gives "2500 kb" and 1500 gives "1500 bp".
std::string resolution_name(std::int64_t res) {
    return res % 1000000 == 0 ? std::to_string(res / 1000000) + " Mb"
           : res % 1000 == 0  ? std::to_string(res / 1000) + " kb"
                              : std::to_string(res) + " bp";
}

// Records of all resolutions are collected side by side, each with its resolution; scan_calls does
// the merging across them. When `told` returns false, scan_pair throws, so a partly scanned pair
// never reaches store_pair.
std::vector<ResolvedRecord> scan_one_pair(const ScanRequest& request,
                                          const std::vector<ResolutionSource>& sources, const ChromPair& pair,
                                          const std::function<bool(const std::string&)>& told) {
    std::vector<ResolvedRecord> records;
    for (const ResolutionSource& source : sources) {
        const genome_scan::PairScan scan{*source.clr,
                                         library::column(library::balance_of_window_text(request.balance)),
                                         source.networks, request.cutoff, request.threads};
        const std::string at = pair.label() + " at " + resolution_name(source.resolution) + ", ";
        for (auto& r : genome_scan::scan_pair(scan, pair, [&](double fraction) {
                 // Rounded down, so 100 % appears only once the fraction reaches 1. A message
                 // reads like "chr1-chr2 at 50 kb, 25 %".
                 return told(at + std::to_string(static_cast<int>(std::floor(fraction * 100))) + " %");
             })) {
            records.push_back({source.resolution, std::move(r)});
        }
    }
    return records;
}

void write_lists(const std::string& out_dir, const std::vector<ScanCall>& calls) {
    genome_scan::write_atomically((fs::path(out_dir) / kSvListName).string(), sv_list_text(calls));
    genome_scan::write_atomically((fs::path(out_dir) / kBedpeName).string(), bedpe_text(calls));
}

}  // namespace

std::vector<ScanCall> scan_genome(const ScanRequest& request, const ScanProgress& progress) {
    const std::vector<ResolutionSource> sources = genome_scan::open_sources(
        request.file, request.resolutions, library::column(library::balance_of_window_text(request.balance)),
        request.models);
    // The finest source gives the chromosome names and their order for all resolutions.
    const std::vector<std::string> chromosomes = sources.front().clr->chromnames();
    const std::vector<ChromPair> all =
        genome_scan::chromosome_pairs(chromosomes, request.chromosomes, request.file);
    std::vector<ChromPair> pairs;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // The index is that in the full list, not among the pairs taken so far; this keeps the
        // groups of different jobs apart.
        if (genome_scan::in_group(k, request.group, request.groups)) pairs.push_back(all[k]);
    }
    // Comes after the checks on file, networks and chromosomes, so a request that fails those
    // creates no folder.
    if (!request.out_dir.empty()) prepare_out_dir(request.out_dir);
    const std::string settings = settings_text(request, sources);
    const int total = static_cast<int>(pairs.size());
    std::vector<ResolvedRecord> records;
    for (int done = 0; done < total; ++done) {
        const ChromPair& pair = pairs[static_cast<std::size_t>(done)];
        // An empty path stands for a scan without an output folder: nothing is loaded or stored.
        const std::string path =
            request.out_dir.empty()
                ? ""
                : (fs::path(request.out_dir) / kPairsFolder / pair_file_name(pair)).string();
        std::optional<std::vector<ResolvedRecord>> kept;
        if (!path.empty()) kept = genome_scan::load_pair(path, settings);
        // An empty optional means the pair must be scanned. A loaded list without records is a
        // finished pair and is not scanned again.
        if (!kept) {
            kept = scan_one_pair(request, sources, pair, [&](const std::string& current) {
                return !progress || progress(done, total, current);
            });
            // Stored before the progress call below, so that cancelling there does not lose the
            // pair just finished.
            if (!path.empty()) genome_scan::store_pair(path, settings, *kept);
        }
        records.insert(records.end(), kept->begin(), kept->end());
        if (progress && !progress(done + 1, total, pair.label())) {
            throw corvex_api::Cancelled("The genome scan was cancelled.");
        }
    }
    std::vector<ScanCall> calls = genome_scan::scan_calls(std::move(records), chromosomes);
    // One group holds only part of the pairs, and jobs sharing a folder would overwrite each
    // other's lists. Its calls are still returned, and its pair files stay in the folder.
    if (!request.out_dir.empty() && request.groups <= 1) write_lists(request.out_dir, calls);
    return calls;
}

std::string sv_list_text(const std::vector<ScanCall>& calls) {
    std::string text;
    for (const ScanCall& c : calls) text += corvex_api::sv_list_line(c.record, c.orientation);
    return text;
}

// Each end spans one bin of the call's own resolution: position 1200000 at 10 kb gives 1200000 to
// 1210000. The two characters of the orientation become the two strand columns. Names count up
// from sv1 in list order, so they belong to this list and may change when the calls do.
std::string bedpe_text(const std::vector<ScanCall>& calls) {
    std::string text;
    int number = 0;
    for (const ScanCall& c : calls) {
        const corvex_api::SvRecord& r = c.record;
        char probability[32];
        std::snprintf(probability, sizeof probability, "%.4f", c.probability);
        // The score is cut down while the probability column is rounded: 0.98767 gives 987 and
        // 0.9877.
        const auto score = static_cast<int>(std::floor(c.probability * 1000));
        text += r.chr1 + "\t" + std::to_string(r.pos1) + "\t" + std::to_string(r.pos1 + c.resolution) + "\t" +
                r.chr2 + "\t" + std::to_string(r.pos2) + "\t" + std::to_string(r.pos2 + c.resolution) +
                "\tsv" + std::to_string(++number) + "\t" + std::to_string(score) + "\t" +
                c.orientation.substr(0, 1) + "\t" + c.orientation.substr(1, 1) + "\t" + c.type + "\t" +
                probability + "\n";
    }
    return text;
}

}  // namespace genome_scan_api
