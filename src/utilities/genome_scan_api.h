#pragma once
// The genome scan: calls SVs over a whole Cooler file. Calling every bin pair of a genome cannot finish, so
// each chromosome pair is first screened at a coarse resolution and the SV caller's own windows, networks,
// votes and merging then run at the fine resolutions on the boxes the screen kept. Results are kept per
// chromosome pair in the output folder, so a stopped scan resumes where it stopped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "utilities/corvex_api.h"

namespace genome_scan_api {

struct ScanRequest {
    std::string file;                                     // a .mcool or .cool path
    std::vector<std::int64_t> resolutions{50000, 10000};  // bin sizes to call at; a .cool offers one
    std::string balance = "ICE";                          // "ICE", "Raw" or "CNV"
    double cutoff = 0.5;
    std::vector<std::string> chromosomes;  // empty: every chromosome of the file
    int threads = 2;
    std::string models;   // the models folder (holding corvex/<band>/); empty: the application's
    std::string out_dir;  // per-pair results and the final lists; empty keeps nothing on disk
    int group = 0;  // with groups > 1, only the chromosome pairs of this group (0 … groups-1) are scanned
    int groups = 1;
};

// What the scan writes in out_dir: one file per chromosome pair under kPairsFolder while it runs, then, once
// every pair is done (and only by a scan of all groups), the two lists. Each file appears whole or not at
// all.
inline constexpr const char* kPairsFolder = "pairs";
inline constexpr const char* kSvListName = "sv_list.txt";
inline constexpr const char* kBedpeName = "calls.bedpe";

// One call of the scan: a junction, its strands, its type and its probability.
struct ScanCall {
    corvex_api::SvRecord record;
    std::string orientation;  // "++", "+-", "-+" or "--"
    std::string type;         // "deletion", "duplication", "inversion" or "translocation"
    double probability;
    std::int64_t resolution;
};

// Told how many chromosome pairs are done out of all, and which one runs now; answers false to stop.
using ScanProgress = std::function<bool(int pairs_done, int pairs_total, const std::string& current)>;

// Scans the file and returns the calls in genome order (of this group's pairs when groups > 1). Pairs
// already done in out_dir with the same settings are read, not scanned again. Throws corvex_api::Error for a
// bad file, a missing balancing column, a missing models folder or network, an out_dir that cannot be
// written, corvex_api::Cancelled when progress answers false. `current` names the pair being scanned and how
// far it is, e.g. "chr1-chr2 at 10 kb, 40 %".
std::vector<ScanCall> scan_genome(const ScanRequest& request, const ScanProgress& progress);

// The calls as SV list lines (the format File > Import SV List reads) and as BEDPE lines (chrom1, start1,
// end1, chrom2, start2, end2, name, score, strand1, strand2, type, probability), each end one bin of the
// call's resolution wide.
std::string sv_list_text(const std::vector<ScanCall>& calls);
std::string bedpe_text(const std::vector<ScanCall>& calls);

}  // namespace genome_scan_api
