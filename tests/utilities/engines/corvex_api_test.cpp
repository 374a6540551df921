/*
 * Checks structural variant calling from whole calls down to its single steps, against a golden
 * JSON file and small inputs built by hand. The CallSv tests run call_sv with the networks each of
 * them installs in a ModelHome, and compare both the returned report and the list file the call
 * appends to. They pass a bare file name as output and read it back from the home's folder. The
 * remaining tests mostly call the steps directly: distance averages, cutting and scaling windows,
 * merging records, then folding and listing them.
 */
#include "utilities/corvex_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cooler/error.h"
#include "platform/nn/model_home.h"
#include "support/json.h"

namespace {

using corvex_api::SvRecord;
using test_home::sv_fixture;

// A file that cannot be opened reads as empty text, so a test that cares whether the file exists
// has to ask for that separately.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report without its first line: what the call appended to the list.
std::string listed_lines(const std::string& report) { return report.substr(report.find('\n') + 1); }

// Parsed on first use and kept until the program ends, so tests can hold references into it.
const test_json::Value& golden() {
    static const test_json::Value value = test_json::parse_file(sv_fixture("call_sv_golden.json"));
    return value;
}

// A home whose band folder for sim.cool holds the two networks with known answers; every other band and a
// name that does not match hold networks that would change the answers.
class CallSv : public ::testing::Test {
  protected:
    void install_networks() const {
        const std::string band = golden()["band"].string();
        home_.add_network(band, "CNN-weights.centre-a.h5", "centre_a.h5");
        home_.add_network(band, "CNN-weights.centre-b.h5", "centre_b.h5");
        home_.add_network(band, "CNN-weights.h5", "network_weights_only.h5");
        // The golden band is skipped here, so it keeps just the two matching networks and the one
        // whose name does not match.
        for (const char* other : {"5M-10M", "10M-50M", "50M-100M", "100M-200M", "200M-300M", "300M-800M"}) {
            if (other != band) home_.add_network(other, "CNN-weights.random.h5", "network_weights_only.h5");
        }
    }
    // Without `progress` the call that takes none.
    std::string call(const test_json::Value& c, const std::string& file, const std::string& output,
                     const corvex_api::Progress& progress = {}) const {
        const auto n = [&](const char* key) { return static_cast<std::int64_t>(c[key].number()); };
        if (!progress) {
            return corvex_api::call_sv(sv_fixture(file), c["chr1"].string(), n("start1"), n("end1"),
                                       c["chr2"].string(), n("start2"), n("end2"), c["bal_type"].string(),
                                       c["cutoff"].number(), output);
        }
        return corvex_api::call_sv(sv_fixture(file), c["chr1"].string(), n("start1"), n("end1"), c["chr2"].string(),
                                   n("start2"), n("end2"), c["bal_type"].string(), c["cutoff"].number(), output,
                                   progress);
    }

    // GoogleTest builds a new fixture object for each test, so networks and lists in one test's
    // home do not carry over to the next.
    test_home::ModelHome home_;
};

TEST_F(CallSv, MatchesTheIndependentImplementation) {
    install_networks();
    std::string all_lines;
    // The cases share one output file, so their order matters: after each call the file must equal
    // the golden lines of all cases so far.
    for (const auto& c : golden()["cases"].array()) {
        SCOPED_TRACE(c["name"].string());
        const std::string report = call(c, "sim.cool", "case.txt");
        EXPECT_EQ(report, c["report"].string());
        all_lines += listed_lines(c["report"].string());
        // Every call appends; a call without SVs still leaves the file behind.
        EXPECT_EQ(read_text(home_.dir() / "case.txt"), all_lines);
    }
}

TEST_F(CallSv, NeedsANetworkOnlyWhenThereAreWindowsToScore) {
    const auto& cases = golden()["cases"].array();
    const auto& too_close = cases.back();
    // Guards the choice of the last golden case: if another case were added after it, the checks
    // below would no longer test a call without windows.
    ASSERT_EQ(too_close["report"].string(), "Found 0 SV:\n");
    // No network is installed at this point, so the call succeeds only if it does not look for one
    // when nothing has to be scored.
    EXPECT_EQ(call(too_close, "sim.cool", "sv.txt"), "Found 0 SV:\n");
    EXPECT_TRUE(std::filesystem::exists(home_.dir() / "sv.txt"));

    const std::string band_folder = (home_.models() / "corvex" / golden()["band"].string()).string();
    try {
        // The first golden case does have windows, so here the lack of networks must surface, with
        // the searched folder named in the message.
        call(cases.front(), "sim.cool", "sv.txt");
        ADD_FAILURE() << "called without networks";
    } catch (const corvex_api::Error& e) {
        EXPECT_NE(std::string(e.what()).find(band_folder), std::string::npos) << e.what();
    }
    // The failed call must not leave an entry behind, or a later call could take that entry for
    // the band's networks and miss the ones installed below.
    EXPECT_TRUE(library::CNN_MODELS.empty());

    // Networks installed later are found by the next call.
    install_networks();
    EXPECT_EQ(call(cases.front(), "sim.cool", "sv.txt"), cases.front()["report"].string());
}

TEST_F(CallSv, RefusesNormalisationsTheFileCannotGive) {
    install_networks();
    struct Case {
        const char* chr2;
        const char* bal_type;
        std::int64_t start1;  // 0: a region whose windows would all leave the chromosome
        bool fails;
    };
    // Raw counts need no weights, on one chromosome too; a missing weight column fails whether or not the
    // region has windows to score; a chromosome the file lacks is the reader's error too.
    for (const Case& c : {Case{"chr2", "Raw", 5'900'000, false}, Case{"chr1", "Raw", 5'900'000, false},
                          Case{"chr2", "ICE", 5'900'000, true}, Case{"chr2", "CNV", 5'900'000, true},
                          Case{"chr2", "ICE", 0, true}, Case{"chr1", "CNV", 0, true},
                          Case{"chr9", "Raw", 5'900'000, true}}) {
        SCOPED_TRACE(std::string(c.chr2) + " " + c.bal_type + " from " + std::to_string(c.start1));
        const auto run = [&] {
            // A start of 5'900'000 gives 5.9 to 6.1 Mb against a fixed 2.3 to 2.5 Mb, so the chr1
            // with chr1 case also covers a region below the diagonal.
            return corvex_api::call_sv(sv_fixture("sim_unbalanced.cool"), "chr1", c.start1, c.start1 + 200'000,
                                       c.chr2, 2'300'000, 2'500'000, c.bal_type, 0.5, "sv.txt");
        };
        if (c.fails) {
            EXPECT_THROW(run(), cooler::Error);
        } else {
            EXPECT_NO_THROW(run());
        }
    }
    EXPECT_THROW(
        corvex_api::call_sv(sv_fixture("absent.cool"), "chr1", 0, 1, "chr1", 0, 1, "ICE", 0.5, "sv.txt"),
        cooler::Error);
}

// Progress is told after each block of windows and ends at the total; the report and the list are those of
// the call without progress; a false answer stops the call before the list is touched.
TEST_F(CallSv, ReportsProgressAndStopsWhenTold) {
    install_networks();
    const auto& c = golden()["cases"].array().front();
    const std::string plain = call(c, "sim.cool", "plain.txt");
    // Collects each report as (scored, total); returning true lets the call go on to its end.
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    const std::string told = call(c, "sim.cool", "told.txt", [&](std::int64_t scored, std::int64_t total) {
        steps.emplace_back(scored, total);
        return true;
    });
    EXPECT_EQ(told, plain);
    EXPECT_EQ(read_text(home_.dir() / "told.txt"), read_text(home_.dir() / "plain.txt"));
    ASSERT_GE(steps.size(), 2u);
    // The first report comes before any window is scored, which gives a caller the chance to stop
    // at no cost.
    EXPECT_EQ(steps.front().first, 0);
    // Without a positive total, the next check could hold as 0 equal to 0 with nothing scored.
    EXPECT_GT(steps.back().second, 0);
    EXPECT_EQ(steps.back().first, steps.back().second);
    // Pairs compare by their first member, then by the second, so the scored count may never fall.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

    // Earlier content makes an untouched list distinguishable from one that was emptied, rewritten
    // or appended to.
    std::ofstream(home_.dir() / "kept.txt") << "chr1\tchr1\t+-\t1\t2\tdeletion\n";
    for (int answers_before_stop : {0, 1}) {
        int answers = 0;
        // With 0 the first answer is already false (0 < 0). With 1 the first is true (0 < 1) and
        // the second false (1 < 1), so the stop comes after scoring has begun. The golden case
        // gives at least two reports, as checked above.
        EXPECT_THROW(call(c, "sim.cool", "kept.txt",
                          [&](std::int64_t, std::int64_t) { return answers++ < answers_before_stop; }),
                     corvex_api::Cancelled);
        EXPECT_EQ(read_text(home_.dir() / "kept.txt"), "chr1\tchr1\t+-\t1\t2\tdeletion\n");
    }
}

TEST(SvExpected, MatchesTheIndependentImplementation) {
    const cooler::Cooler clr(sv_fixture("sim.cool"));
    // Each normalisation is paired with the bin column that holds its weights; an empty column
    // name means raw counts.
    for (const auto& [bal_type, column] : std::vector<std::pair<std::string, std::string>>{
             {"Raw", ""}, {"ICE", "weight"}, {"CNV", "sweight"}}) {
        SCOPED_TRACE(bal_type);
        const std::vector<double> expected = golden()["expected_chr1"][bal_type].numbers();
        const std::vector<double> actual = corvex_api::calculate_distance_average(clr, "chr1", column);
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(actual.size(), expected.size());
        // The tolerance is scaled by the mean at distance 0 and is the same for all distances, so
        // small means far from the diagonal are not held to a relative error of their own.
        for (std::size_t d = 0; d < expected.size(); ++d)
            EXPECT_NEAR(actual[d], expected[d], 1e-12 * expected[0]);
    }
    // Without "weight", raw counts take the bins with contacts as valid: the deleted bins of chr1 drop out.
    const cooler::Cooler unbalanced(sv_fixture("sim_unbalanced.cool"));
    const std::vector<double> expected = golden()["expected_chr1_by_contacts"].numbers();
    const std::vector<double> actual = corvex_api::calculate_distance_average(unbalanced, "chr1", "");
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t d = 0; d < expected.size(); ++d) EXPECT_NEAR(actual[d], expected[d], 1e-12 * expected[0]);
    // Only 14 pixels, all between the chromosomes: no distance has a positive mean.
    const cooler::Cooler sparse(sv_fixture("stored_pixels.cool"));
    EXPECT_THROW(corvex_api::calculate_distance_average(sparse, "chrA", ""), corvex_api::Error);
}

// A map with a deletion ("+-") and a tandem duplication ("-+") on one chromosome, scored by a network that
// reads the orientation from the quadrant holding the junction's contacts: seen from either side of the
// diagonal, each junction is listed once, above the diagonal, with its own orientation and type.
TEST(CallSvOrientation, ListsEachJunctionAboveTheDiagonalWithItsOrientation) {
    test_home::ModelHome home;
    const test_json::Value& orientation = golden()["orientation"];
    home.add_network(orientation["band"].string(), "CNN-weights.quadrant.h5", "quadrant.h5");
    // Reads the tab-separated field with the given index, counted from 0, so 3 and 4 are the two
    // positions. It allows 200'000 bp either way: 2'000'000 accepts 1'800'000 to 2'200'000.
    const auto position_near = [](const std::string& line, int field, std::int64_t expected) {
        std::stringstream fields(line);
        std::string value;
        for (int k = 0; k <= field; ++k) std::getline(fields, value, '\t');
        return std::abs(std::stoll(value) - expected) <= 2 * 100'000;
    };
    for (const auto& c : orientation["cases"].array()) {
        SCOPED_TRACE(c["name"].string());
        const std::string report = corvex_api::call_sv(
            sv_fixture("sim_rearranged.cool"), "chr1", static_cast<std::int64_t>(c["start1"].number()),
            static_cast<std::int64_t>(c["end1"].number()), "chr1", static_cast<std::int64_t>(c["start2"].number()),
            static_cast<std::int64_t>(c["end2"].number()), "ICE", 0.5, "sv.txt");
        EXPECT_EQ(report, c["report"].string());
        std::stringstream lines(listed_lines(report));
        bool deletion = false, duplication = false;
        for (std::string line; std::getline(lines, line);) {
            std::stringstream fields(line);
            std::string chr1, chr2, strands, type;
            std::int64_t pos1 = 0, pos2 = 0;
            fields >> chr1 >> chr2 >> strands >> pos1 >> pos2 >> type;
            EXPECT_LE(pos1, pos2) << line;
            // One matching line is enough to set the flag; strands, type and both positions must
            // agree on that same line.
            deletion |= strands == "+-" && type == "deletion" && position_near(line, 3, 2'000'000) &&
                        position_near(line, 4, 4'000'000);
            duplication |= strands == "-+" && type == "duplication" && position_near(line, 3, 5'000'000) &&
                           position_near(line, 4, 8'000'000);
        }
        const std::string name = c["name"].string();
        // The case name states which junctions its region covers, and "whole" expects both.
        // Comparing for equality also fails a case that lists a junction it should not contain.
        EXPECT_EQ(deletion, name.starts_with("deletion") || name.starts_with("whole")) << report;
        EXPECT_EQ(duplication, name.starts_with("duplication") || name.starts_with("whole")) << report;
    }
}

TEST(SvWindows, NeedAtLeastFourteenStoredPixels) {
    // Only the window centred on (12, 12) holds all 14 pixels; its neighbours hold 13 or fewer.
    const cooler::Cooler clr(sv_fixture("stored_pixels.cool"));
    // The empty column name asks for raw counts, so the values checked below derive from plain
    // pixel counts.
    const corvex_api::ContactBand band = corvex_api::fetch_band(clr, "chrA", {0, 25}, "chrB", {0, 25}, "");
    EXPECT_EQ(band.rows.first, 10);  // centres closer than 10 bins to a chromosome end have no window
    EXPECT_EQ(band.rows.last, 15);
    const auto subs = corvex_api::extract_sub_matrices(band, band.rows, band.cols, nullptr);
    ASSERT_EQ(subs.bins.size(), 1u);
    // A window reaches 10 bins to each side of its centre, so the one at (12, 12) has its top-left
    // value at bins (2, 2), the pixel read below.
    EXPECT_EQ(subs.bins[0], std::make_pair(std::int64_t{12}, std::int64_t{12}));
    EXPECT_EQ(subs.windows.row(0).maxCoeff(), 1.0);  // divided by its maximum, the count 14
    EXPECT_DOUBLE_EQ(subs.windows(0, 0), 1.0 / 14);  // the pixel at (2, 2) holds count 1
}

TEST(SvWindows, DividesOnlyWindowsWithinTheKnownDistances) {
    std::vector<double> expected(corvex_api::kMaxDistance + 1);
    // Each distance d gets the divisor d + 1, which is never zero and differs between distances,
    // so a value divided by the wrong entry shows up.
    for (std::size_t d = 0; d < expected.size(); ++d) expected[d] = static_cast<double>(d + 1);
    // (top-left row bin, top-left column bin, divided): the farthest value lies |i - j| + 20 bins apart.
    for (const auto& [i, j, divided] : std::vector<std::tuple<std::int64_t, std::int64_t, bool>>{
             {100, 100, true}, {0, 180, true}, {180, 0, true}, {0, 181, false}, {300, 119, false}}) {
        // The starts lie on both sides of the limit: 0 and 180 reach 180 + 20 = 200 and are
        // divided, 0 and 181 reach 201 and are not. The mirrored starts show that only the
        // difference counts, not which of the two is larger.
        numeric::Matrix window = numeric::Matrix::Constant(21, 21, 6.0);
        corvex_api::distance_normalize_core(window, i, j, expected);
        if (!divided) {
            // A window beyond the limit must stay whole: at (0, 181) many of its values lie closer
            // than 200 bins, yet none may be divided.
            EXPECT_TRUE((window.array() == 6.0).all()) << i << ", " << j;
            continue;
        }
        for (int u : {0, 10, 20}) {
            for (int v : {0, 7, 20}) {
                // For the start (0, 180), the value at u = 20, v = 0 lies |20 - 180| = 160 bins
                // from the diagonal and becomes 6 / 161.
                EXPECT_DOUBLE_EQ(window(u, v), 6.0 / static_cast<double>(std::abs((i + u) - (j + v)) + 1))
                    << i << ", " << j << " at " << u << ", " << v;
            }
        }
    }
}

TEST(SvWindows, ScalesEachWindowAndLeavesOutFlatOnes) {
    // Three windows of equal values. The first gets a peak at index 220, which is 10 * 21 + 10,
    // the centre of a 21 by 21 window; the third gets a dip in its corner; the second stays flat.
    numeric::Matrix windows = numeric::Matrix::Constant(3, corvex_api::kWindowValues, 0.25);
    windows(0, 220) = 1.0;
    windows(2, 0) = 0.0;
    const corvex_api::Tensors tensors = corvex_api::arr_to_tensor(windows);
    // The list maps the kept rows back to their source: row 0 is window 0 and row 1 is window 2.
    // The flat window has no range to scale by, so it gets no row.
    EXPECT_EQ(tensors.windows, (std::vector<std::size_t>{0, 2}));
    ASSERT_EQ(tensors.values.rows(), 2);
    for (Eigen::Index k = 0; k < 2; ++k) {
        // Each row is scaled by its own range, so both the peak window and the dip window run from
        // 0 to 1.
        EXPECT_FLOAT_EQ(tensors.values.row(k).minCoeff(), 0.0f);
        EXPECT_FLOAT_EQ(tensors.values.row(k).maxCoeff(), 1.0f);
    }
    EXPECT_FLOAT_EQ(tensors.values(0, 220), 1.0f);  // the smoothed peak stays where it was
    // Row 1 came from window 2, whose dip remains the smallest value after smoothing and therefore
    // scales to 0.
    EXPECT_FLOAT_EQ(tensors.values(1, 0), 0.0f);
}

// Builds a record whose first chromosome is always chr1. The four probabilities stand for the
// strand pairs ++, +-, -+ and --, in that order.
SvRecord record(std::int64_t pos1, std::int64_t pos2, std::array<double, 4> p, double centre = 0.5,
                const std::string& chr2 = "chr1") {
    return {"chr1", pos1, chr2, pos2, p, centre};
}

// Keeps the order of the records, so comparing keys checks the order of the result as well as
// which records survived.
std::vector<std::pair<std::int64_t, std::int64_t>> keys(const std::vector<SvRecord>& records) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& r : records) out.emplace_back(r.pos1, r.pos2);
    return out;
}

TEST(SvMerging, KeepsTheTopRecordOfEachGroupAndEveryLoneRecord) {
    // The radius is 5 bins of 10'000 bp, measured as a straight line over both positions. Offsets
    // of 4 and 4 bins give about 5.66 and stay apart, 3 and 3 give about 4.24 and merge, and 3 and
    // 4 give exactly 5, which still merges.
    const double r = 5 * 10'000;
    struct Case {
        const char* name;
        std::vector<SvRecord> records;
        std::vector<std::pair<std::int64_t, std::int64_t>> survivors;
    };
    // Survivors are expected best first, whatever the input order, so 0.99 comes before 0.95 in
    // the first case. In the chain, the ends lie 100'000 bp apart and are joined only through the
    // record between them. In the sum case, 0.95 + 0.1 + 0.2 = 1.25 beats 0.95 + 0.2 = 1.15.
    const std::vector<Case> cases = {
        {"4 bins apart in both positions are not merged",
         {record(1'000'000, 2'000'000, {0.95, 0, 0, 0}), record(1'040'000, 2'040'000, {0.99, 0, 0, 0})},
         {{1'040'000, 2'040'000}, {1'000'000, 2'000'000}}},
        {"3 bins apart in both positions are merged",
         {record(1'000'000, 2'000'000, {0.99, 0, 0, 0}), record(1'030'000, 2'030'000, {0.95, 0, 0, 0})},
         {{1'000'000, 2'000'000}}},
        {"exactly the radius apart are merged",
         {record(1'000'000, 2'000'000, {0.95, 0, 0, 0}), record(1'030'000, 2'040'000, {0.99, 0, 0, 0})},
         {{1'030'000, 2'040'000}}},
        {"a chain of steps within the radius is one group",
         {record(1'000'000, 2'000'000, {0.95, 0, 0, 0}), record(1'050'000, 2'000'000, {0.96, 0, 0, 0}),
          record(1'100'000, 2'000'000, {0.97, 0, 0, 0}), record(3'000'000, 3'000'000, {0.91, 0, 0, 0})},
         {{1'100'000, 2'000'000}, {3'000'000, 3'000'000}}},
        {"equal largest probability: the larger sum wins",
         {record(1'000'000, 2'000'000, {0.95, 0.2, 0, 0}), record(1'010'000, 2'000'000, {0.95, 0.1, 0, 0.2})},
         {{1'010'000, 2'000'000}}},
        {"equal sums: the larger centre value wins",
         {record(1'000'000, 2'000'000, {0.95, 0.2, 0, 0}, 0.7),
          record(1'010'000, 2'000'000, {0.2, 0.95, 0, 0}, 0.6)},
         {{1'000'000, 2'000'000}}},
        {"equal ranks: the larger position 1, then position 2 wins",
         {record(1'000'000, 2'010'000, {0.95, 0, 0, 0}), record(1'010'000, 2'000'000, {0.95, 0, 0, 0}),
          record(1'010'000, 1'990'000, {0.95, 0, 0, 0}), record(5'000'000, 5'000'000, {0.95, 0, 0, 0}),
          record(5'000'000, 6'000'000, {0.95, 0, 0, 0})},
         {{5'000'000, 6'000'000}, {5'000'000, 5'000'000}, {1'010'000, 2'000'000}}},
        {"a single record survives",
         {record(1'000'000, 2'000'000, {0.6, 0, 0, 0})},
         {{1'000'000, 2'000'000}}},
        {"no records", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys(corvex_api::cluster_sv(c.records, r)), c.survivors) << c.name;
    }
}

// Every strand pair on both sides of the diagonal of one chromosome; between chromosomes nothing moves.
TEST(SvList, FoldsRecordsBelowTheDiagonalOntoTheirMirror) {
    struct Case {
        // Just one probability is high in each case, so a record yields a single line and the
        // strand pair can be followed through the fold.
        std::array<double, 4> probabilities;
        const char* line_above;
        const char* line_below;
    };
    const Case cases[] = {
        {{0.9, 0, 0, 0}, "chr1\tchr1\t++\t100\t200\tinversion\n", "chr1\tchr1\t++\t100\t200\tinversion\n"},
        {{0, 0.9, 0, 0}, "chr1\tchr1\t+-\t100\t200\tdeletion\n", "chr1\tchr1\t-+\t100\t200\tduplication\n"},
        {{0, 0, 0.9, 0}, "chr1\tchr1\t-+\t100\t200\tduplication\n", "chr1\tchr1\t+-\t100\t200\tdeletion\n"},
        {{0, 0, 0, 0.9}, "chr1\tchr1\t--\t100\t200\tinversion\n", "chr1\tchr1\t--\t100\t200\tinversion\n"},
    };
    test_home::ModelHome home;
    const std::string path = (home.dir() / "list.txt").string();
    for (const Case& c : cases) {
        // Folds one record and lists it, returning the line from the report. The file at path
        // keeps growing over the calls, but its content is not looked at here.
        const auto listed = [&](std::int64_t pos1, std::int64_t pos2, const std::string& chr2 = "chr1") {
            return listed_lines(corvex_api::output_sv_list(
                {corvex_api::fold_to_upper_triangle(record(pos1, pos2, c.probabilities, 0.5, chr2))}, path));
        };
        EXPECT_EQ(listed(100, 200), c.line_above);
        // Folding exchanges the two positions and with them the two strands: +- becomes -+,
        // turning a deletion into a duplication, while ++ and -- read the same either way.
        EXPECT_EQ(listed(200, 100), c.line_below);
        std::string on_diagonal = c.line_above;
        // The first "200" in the line is the second position. A record with equal positions keeps
        // its strands, so its line matches the one above the diagonal apart from that number.
        on_diagonal.replace(on_diagonal.find("200"), 3, "100");
        EXPECT_EQ(listed(100, 100), on_diagonal);
        // Positions on different chromosomes have no diagonal between them, so 200 and 100 stay in
        // the order given, and the type is translocation for each strand pair.
        const std::string translocation = listed(200, 100, "chr2");
        EXPECT_NE(translocation.find("\t200\t100\ttranslocation"), std::string::npos) << translocation;
    }
}

TEST(SvList, WritesOneLinePerLikelyOrientation) {
    test_home::ModelHome home;
    const std::string path = (home.dir() / "list.txt").string();
    struct Case {
        std::vector<SvRecord> records;
        std::string report;
    };
    // An orientation is listed only above 0.5: in the last case 0.51 gives a line and 0.5 does
    // not. The heading counts records, not lines, so one record with four likely orientations is
    // "1 SV", and a record without a line still counts towards "2 SVs".
    const std::vector<Case> cases = {
        {{}, "Found 0 SV:\n"},
        {{record(100, 200, {0.6, 0.7, 0.8, 0.9})},
         "Found 1 SV:\n"
         "chr1\tchr1\t++\t100\t200\tinversion\n"
         "chr1\tchr1\t+-\t100\t200\tdeletion\n"
         "chr1\tchr1\t-+\t100\t200\tduplication\n"
         "chr1\tchr1\t--\t100\t200\tinversion\n"},
        {{record(300, 400, {0.5, 0.3, 0.1, 0.51}, 0.5, "chr5"), record(500, 600, {0.5, 0.4, 0.3, 0.2})},
         "Found 2 SVs:\n"
         "chr1\tchr5\t--\t300\t400\ttranslocation\n"},
    };
    std::string lines;
    // The cases write to the same file in turn, so the expected content grows by each report's
    // lines, and the empty first case must leave an empty file.
    for (const Case& c : cases) {
        EXPECT_EQ(corvex_api::output_sv_list(c.records, path), c.report);
        lines += listed_lines(c.report);
        EXPECT_EQ(read_text(path), lines);
    }
    // The folder of the list is not created on demand; a path that cannot be opened is an error
    // even when there are no records to write.
    EXPECT_THROW(corvex_api::output_sv_list({}, (home.dir() / "absent" / "list.txt").string()),
                 corvex_api::Error);
}

}  // namespace
