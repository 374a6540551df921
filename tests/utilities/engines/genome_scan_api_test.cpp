#include "utilities/genome_scan_api.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/timing_scale.h"
#include "utilities/genome_scan/box_calls.h"
#include "utilities/genome_scan/coverage_check.h"

namespace {

namespace fs = std::filesystem;
using genome_scan_api::ScanCall;
using genome_scan_api::ScanRequest;

// planted.cool (tests/data/scan/make_scan_fixtures.py) with the repository's networks.
ScanRequest planted_request(const fs::path& out) {
    ScanRequest request;
    request.file = std::string(CORVEX_TEST_DATA_DIR) + "/scan/planted.cool";
    request.models = std::string(CORVEX_SOURCE_DIR) + "/models";
    request.out_dir = out.string();
    return request;
}

struct Junction {
    const char* chr1;
    std::int64_t pos1;
    const char* chr2;
    std::int64_t pos2;
    const char* orientation;
    const char* type;
};

bool found(const std::vector<ScanCall>& calls, const Junction& j, std::int64_t res) {
    for (const ScanCall& c : calls) {
        if (c.record.chr1 == j.chr1 && c.record.chr2 == j.chr2 && c.orientation == j.orientation &&
            std::llabs(c.record.pos1 / res - j.pos1 / res) <= 2 &&
            std::llabs(c.record.pos2 / res - j.pos2 / res) <= 2) {
            return c.type == j.type;
        }
    }
    return false;
}

const std::vector<ScanCall>& planted_scan() {
    static TempFolder out{"corvex_scan"};
    static const std::vector<ScanCall> calls = genome_scan_api::scan_genome(planted_request(out.path()), {});
    return calls;
}

// The junctions the fixture's script printed: near the diagonal (one of each kind, the inversion with both
// orientations) and between two chromosomes, which only the coarse screen can lead the callers to.
TEST(GenomeScan, FindsEveryPlantedJunction) {
    const std::vector<Junction> planted = {
        {"chr1", 2'010'000, "chr1", 3'520'000, "+-", "deletion"},
        {"chr2", 2'030'000, "chr2", 3'780'000, "-+", "duplication"},
        {"chr2", 6'020'000, "chr2", 7'530'000, "++", "inversion"},
        {"chr2", 6'020'000, "chr2", 7'530'000, "--", "inversion"},
        {"chr1", 7'010'000, "chr3", 5'020'000, "+-", "translocation"},
    };
    const auto& calls = planted_scan();
    for (const Junction& j : planted) {
        EXPECT_TRUE(found(calls, j, 50'000))
            << j.chr1 << ":" << j.pos1 << " " << j.chr2 << ":" << j.pos2 << " " << j.orientation;
    }
    // Few calls besides: the planted five and at most a handful of others in 30 Mb.
    EXPECT_LE(calls.size(), planted.size() + 4);
}

// The lists hold the calls in genome order; each line of the SV list goes with one BEDPE line.
TEST(GenomeScan, WritesBothListsInGenomeOrder) {
    TempFolder out{"corvex_scan"};
    ScanRequest request = planted_request(out.path());
    request.chromosomes = {"chr1", "chr3"};
    const auto calls = genome_scan_api::scan_genome(request, {});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(read_text(out.path() / genome_scan_api::kSvListName), genome_scan_api::sv_list_text(calls));
    const std::string bedpe = read_text(out.path() / genome_scan_api::kBedpeName);
    EXPECT_EQ(bedpe, genome_scan_api::bedpe_text(calls));
    const ScanCall& first = calls.front();
    std::istringstream line(bedpe.substr(0, bedpe.find('\n')));
    std::vector<std::string> fields;
    for (std::string f; std::getline(line, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0], first.record.chr1);
    EXPECT_EQ(std::stoll(fields[2]) - std::stoll(fields[1]), 50'000);
    EXPECT_EQ(fields[8] + fields[9], first.orientation);
    EXPECT_EQ(fields[10], first.type);
    for (std::size_t k = 1; k < calls.size(); ++k) {
        EXPECT_TRUE(calls[k - 1].record.chr1 != "chr3" || calls[k].record.chr1 == "chr3");
    }
}

// Groups scan disjoint pairs and keep no lists; a last run without groups reads their pairs and writes the
// lists an ungrouped run writes, whatever the number of threads.
TEST(GenomeScan, GroupsAndThreadsGiveTheSameLists) {
    TempFolder whole{"corvex_scan"}, grouped{"corvex_scan"};
    ScanRequest request = planted_request(whole.path());
    request.chromosomes = {"chr1", "chr3"};
    request.threads = 1;
    genome_scan_api::scan_genome(request, {});

    request.out_dir = grouped.path().string();
    request.threads = 2;
    std::vector<std::string> told;
    for (int g = 0; g < 2; ++g) {
        request.group = g;
        request.groups = 2;
        genome_scan_api::scan_genome(request, [&](int, int, const std::string& current) {
            told.push_back(current);
            return true;
        });
        EXPECT_FALSE(fs::exists(grouped.path() / genome_scan_api::kSvListName));
    }
    request.groups = 1;
    request.group = 0;
    int scanned = 0;
    genome_scan_api::scan_genome(request, [&](int, int, const std::string& current) {
        scanned += current.find('%') != std::string::npos;
        return true;
    });
    EXPECT_EQ(scanned, 0) << "a pair done by a group was scanned again";
    for (const char* name : {genome_scan_api::kSvListName, genome_scan_api::kBedpeName}) {
        EXPECT_EQ(read_text(grouped.path() / name), read_text(whole.path() / name)) << name;
    }
}

// A pair file made with other settings is not taken for done.
TEST(GenomeScan, ScansAgainWhatOtherSettingsLeft) {
    TempFolder out{"corvex_scan"};
    ScanRequest request = planted_request(out.path());
    request.chromosomes = {"chr3"};
    genome_scan_api::scan_genome(request, {});
    request.cutoff = 0.9;
    bool scanned = false;
    genome_scan_api::scan_genome(request, [&](int, int, const std::string& current) {
        scanned = scanned || current.find('%') != std::string::npos;
        return true;
    });
    EXPECT_TRUE(scanned);
}

// Cancelling stops the scan promptly and leaves no list behind.
TEST(GenomeScan, StopsWhenTold) {
    TempFolder out{"corvex_scan"};
    // Measured from the first refusal, so that the time to load the networks (long in a sanitizer build) is
    // not counted as the time to stop.
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> refused;
    EXPECT_THROW(
        genome_scan_api::scan_genome(planted_request(out.path()),
                                     [&](int, int, const std::string&) {
                                         const auto now = std::chrono::steady_clock::now();
                                         if (!refused && now - start < std::chrono::milliseconds(300)) {
                                             return true;
                                         }
                                         if (!refused) refused = now;
                                         return false;
                                     }),
        corvex_api::Cancelled);
    ASSERT_TRUE(refused);
    EXPECT_LT(std::chrono::steady_clock::now() - *refused, std::chrono::seconds(2) * kTimingScale);
    EXPECT_FALSE(fs::exists(out.path() / genome_scan_api::kSvListName));
    EXPECT_FALSE(fs::exists(out.path() / genome_scan_api::kBedpeName));
}

// Of records from different boxes within the merging radius (exactly at it included, as the SV caller
// merges) only the higher-ranked one stays.
TEST(GenomeScanMerging, KeepsTheTopRecordOfNeighbouringBoxes) {
    const auto record = [](std::int64_t pos1, std::int64_t pos2, double p) {
        return corvex_api::SvRecord{"chr1", pos1, "chr1", pos2, {p, 0, 0, 0}, 0.0};
    };
    const auto kept = genome_scan::keep_apart(
        {record(1000, 5000, 0.7), record(1300, 5400, 0.9), record(1300 + 600, 5400 + 800, 0.8)}, 500);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].pos1, 1300);
    EXPECT_EQ(kept[1].pos1, 1900);
}

// A duplication call stays only where the sequence between its ends draws more contacts than its flanks, a
// deletion only where it draws fewer (masked bins left out; too little covered sequence to tell keeps the
// call); a junction within two bins of the diagonal goes, whatever its orientation; a record loses only the
// orientations the coverage contradicts.
TEST(GenomeScanCoverage, DropsCallsTheCoverageOrTheDiagonalContradicts) {
    std::vector<double> coverage(80, 1.0);
    for (int i = 20; i < 30; ++i) coverage[i] = i % 4 == 0 ? 0.0 : 1.6;  // a gained copy with masked bins
    for (int i = 60; i < 70; ++i) coverage[i] = 0.5;                     // a lost one
    const auto record = [](std::int64_t bin1, std::int64_t bin2, std::array<double, 4> p) {
        return corvex_api::SvRecord{"chr1", bin1 * 10, "chr1", bin2 * 10, p, 0.0};
    };
    const std::vector<corvex_api::SvRecord> records = {
        record(19, 30, {0, 0, 0.9, 0}),    // duplication over a gain: kept
        record(45, 56, {0, 0, 0.9, 0}),    // duplication, flat: dropped
        record(45, 56, {0.8, 0, 0.9, 0}),  // flat: keeps its "++"
        record(59, 70, {0, 0.9, 0, 0}),    // deletion over a loss: kept
        record(45, 56, {0, 0.9, 0, 0}),    // deletion, flat: dropped
        record(72, 74, {0.9, 0, 0, 0.9}),  // on the diagonal: dropped
        record(0, 3, {0, 0, 0.9, 0}),      // two bins between: too little to tell, kept
    };
    const auto kept = genome_scan::agreeing_with_coverage(records, coverage, 10);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].pos1, 190);
    EXPECT_EQ(kept[1].probabilities, (std::array<double, 4>{0.8, 0, 0, 0}));
    EXPECT_EQ(kept[2].pos1, 590);
    EXPECT_EQ(kept[3].pos1, 0);
    EXPECT_NEAR(genome_scan::segment_ratio(coverage, 19, 30), 1.6, 1e-12);
    EXPECT_EQ(genome_scan::agreeing_with_coverage({records[1]}, {}, 10).size(), 1u);  // no weights: kept
}

}  // namespace
