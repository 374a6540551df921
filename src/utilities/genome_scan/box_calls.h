#pragma once
// Calls the boxes of one chromosome pair as the SV caller calls a region (windows, networks, votes and
// merging within each box) on several threads, then merges the boxes' records with each other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/corvex_api.h"
#include "utilities/genome_scan/call_box.h"
#include "utilities/genome_scan/scan_pairs.h"

namespace genome_scan {

struct BoxCalling {
    const cooler::Cooler& clr;
    std::mutex& reading;  // the reader serves one thread at a time; scoring runs beside it
    ChromPair pair;
    std::string balance;                  // weight column, "" for raw counts
    const std::vector<double>* expected;  // on one chromosome
    const corvex_api::Networks& networks;
    double cutoff;
    int threads;
};

// Told the fraction of the boxes' bin pairs scored so far, on the calling thread about ten times a second;
// answers false to stop (the call then throws corvex_api::Cancelled).
using BoxProgress = std::function<bool(double fraction)>;

// The records of all boxes, each box merged as the SV caller merges, then records within the merging radius
// of a higher-ranked one from another box dropped; in rank order. The same for any number of threads.
std::vector<corvex_api::SvRecord> call_boxes(const BoxCalling& calling, const std::vector<CallBox>& boxes,
                                             const BoxProgress& progress);

// Keeps the records, by rank, that lie farther than `radius` base pairs from every record kept before them.
std::vector<corvex_api::SvRecord> keep_apart(std::vector<corvex_api::SvRecord> records, double radius);

}  // namespace genome_scan
