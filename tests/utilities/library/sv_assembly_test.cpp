/*
 * Checks SvAssembly, which joins the two sides of a structural variant into one contact matrix.
 * The constructor works out the two blocks and their orientations; reorganize_matrix then reads
 * and scales the contacts, and big() is empty until it has run. Rows before fusion_point() belong
 * to the first block and the rest to the second. reverse() leads from a row to its bin, map() from
 * a bin to its row. The tests compare all this with golden cases and hand-worked bounds, then try
 * input that must fail.
 */
#include "utilities/library/sv_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "platform/cooler/error.h"
#include "support/json.h"

namespace {

using library::Block;
using library::GenomeBin;
using library::SvAssembly;

// Names the 100 kb level inside the multi-resolution file. kRes has to agree with it, since a
// different bin size is refused at construction.
const std::string kGm12878 = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool::resolutions/100000";
constexpr std::int64_t kRes = 100'000;
constexpr std::int64_t kChr1Len = 249'250'621;
constexpr std::int64_t kChr2Len = 243'199'373;

std::shared_ptr<const cooler::Cooler> gm12878() {
    // A static local, so the file is opened on first use and the tests share one reader.
    static const auto clr = std::make_shared<const cooler::Cooler>(kGm12878);
    return clr;
}

SvAssembly assemble(const std::string& c1, const std::string& c2, const std::string& s1,
                    const std::string& s2, std::int64_t p1, std::int64_t p2, const std::string& balance = "",
                    const library::BlockPairScales& scales = {}) {
    // A name other than chr1 gets the length of chr2, so the helper suits these two chromosomes
    // only. The reach of 1 Mb is ten bins at kRes.
    SvAssembly sv(gm12878(), c1, c2, s1, s2, p1, p2, c1 == "chr1" ? kChr1Len : kChr2Len,
                  c2 == "chr1" ? kChr1Len : kChr2Len, balance, 1'000'000, kRes);
    // Without this step big() would hold no value for the tests that dereference it.
    sv.reorganize_matrix(scales);
    return sv;
}

TEST(SvAssembly, MatchesTheCoolerReferenceAssemblies) {
    const test_json::Value golden = test_json::parse_file(CORVEX_TEST_DATA_DIR "/assembly/golden.json");
    // An empty list would let the loop pass without comparing anything.
    ASSERT_GT(golden["cases"].size(), 0u);
    for (const test_json::Value& c : golden["cases"].array()) {
        SCOPED_TRACE(c["name"].string());
        const std::vector<double> scales = c["scales"].numbers();
        SvAssembly sv(
            gm12878(), c["c1"].string(), c["c2"].string(), c["s1"].string(), c["s2"].string(),
            static_cast<std::int64_t>(c["p1"].number()), static_cast<std::int64_t>(c["p2"].number()),
            static_cast<std::int64_t>(c["c1_len"].number()), static_cast<std::int64_t>(c["c2_len"].number()),
            c["balance"].string(), static_cast<std::int64_t>(c["ext"].number()),
            static_cast<std::int64_t>(c["res"].number()));
        EXPECT_FALSE(sv.big().has_value());
        sv.reorganize_matrix({scales[0], scales[1], scales[2]});

        for (std::size_t k = 0; k < 2; ++k) {
            const auto& b = c["blocks"][k];
            EXPECT_EQ((Block{b[0].string(), static_cast<std::int64_t>(b[1].number()),
                             static_cast<std::int64_t>(b[2].number())}),
                      sv.tb()[k]);
            EXPECT_EQ(c["orientations"][k].string(), sv.to()[k]);
        }
        EXPECT_EQ(static_cast<int>(c["fusion_point"].number()), sv.fusion_point());

        std::vector<GenomeBin> reverse;
        for (const auto& bin : c["reverse"].array())
            reverse.emplace_back(bin[0].string(), static_cast<std::int64_t>(bin[1].number()));
        EXPECT_EQ(reverse, sv.reverse());
        std::vector<int> chains;
        for (const double k : c["chains"].numbers()) chains.push_back(static_cast<int>(k));
        EXPECT_EQ(chains, sv.chains());
        std::map<GenomeBin, int> map;
        for (const auto& entry : c["map"].array())
            map[{entry[0].string(), static_cast<std::int64_t>(entry[1].number())}] =
                static_cast<int>(entry[2].number());
        EXPECT_EQ(map, sv.map());

        const numeric::Matrix& big = *sv.big();
        // The sizes must agree first, because the loops below index the golden rows by the size of
        // the assembly.
        ASSERT_EQ(static_cast<Eigen::Index>(c["big"].size()), big.rows());
        ASSERT_EQ(big.rows(), big.cols());
        for (Eigen::Index i = 0; i < big.rows(); ++i) {
            const std::vector<double> row = c["big"][static_cast<std::size_t>(i)].numbers();
            // The tolerance is relative to the golden value, so a golden zero demands an exact
            // zero.
            for (Eigen::Index j = 0; j < big.cols(); ++j)
                EXPECT_NEAR(row[static_cast<std::size_t>(j)], big(i, j),
                            1e-12 * std::abs(row[static_cast<std::size_t>(j)]))
                    << "at " << i << ", " << j;
        }
    }
}

TEST(SvAssembly, PlacesTheBreakpointBinsAtTheJunction) {
    // One megabase at 100 kb gives ten rows a side. Row 9 is the last bin before 3,000,000 and row
    // 10 the first from 8,000,000, so the two breakpoints meet at the fusion point.
    const SvAssembly forward = assemble("chr1", "chr2", "+", "-", 3'000'000, 8'000'000);
    EXPECT_EQ((Block{"chr1", 2'000'000, 3'000'000}), forward.tb()[0]);
    EXPECT_EQ((Block{"chr2", 8'000'000, 9'000'000}), forward.tb()[1]);
    EXPECT_EQ(10, forward.fusion_point());
    EXPECT_EQ(20u, forward.reverse().size());
    EXPECT_EQ((GenomeBin{"chr1", 2'900'000}), forward.reverse()[9]);
    EXPECT_EQ((GenomeBin{"chr2", 8'000'000}), forward.reverse()[10]);

    // A "-" first strand keeps the bases after the breakpoint and lays them out backwards: row 0
    // is 3,900,000 and row 9 is 3,000,000, which again puts the breakpoint at the junction.
    const SvAssembly backward = assemble("chr1", "chr2", "-", "-", 3'000'000, 8'000'000, "weight");
    EXPECT_EQ((Block{"chr1", 3'000'000, 4'000'000}), backward.tb()[0]);
    EXPECT_EQ("-", backward.to()[0]);
    EXPECT_EQ((GenomeBin{"chr1", 3'900'000}), backward.reverse()[0]);
    EXPECT_EQ((GenomeBin{"chr1", 3'000'000}), backward.reverse()[9]);
    EXPECT_EQ(9, backward.map().at({"chr1", 3'000'000}));
}

TEST(SvAssembly, ClipsBlocksAtTheChromosomeEnds) {
    // A reach of 1 Mb would start below zero on chr1 and end past chr2. The first block keeps 0 to
    // 450,000, four full bins and a half one, hence five rows before the fusion point.
    const SvAssembly sv = assemble("chr1", "chr2", "+", "-", 450'000, kChr2Len - 450'000);
    EXPECT_EQ((Block{"chr1", 0, 450'000}), sv.tb()[0]);
    EXPECT_EQ((Block{"chr2", kChr2Len - 450'000, kChr2Len}), sv.tb()[1]);
    EXPECT_EQ(5, sv.fusion_point());
    // The last bin of chr2 is shorter than the bin size but still gets a row.
    EXPECT_EQ((GenomeBin{"chr2", 243'100'000}), sv.reverse().back());
}

TEST(SvAssembly, SharedBinsGetTwoRowsAndMapToTheSecondBlock) {
    const SvAssembly sv = assemble("chr1", "chr1", "-", "+", 10'000'000, 10'500'000);
    // Each block stops one bin short of the other breakpoint: the first ends at 10,500,000 -
    // 100,000 and the second starts at 10,000,000 + 100,000. Four bins each make the eight rows.
    EXPECT_EQ((Block{"chr1", 10'000'000, 10'400'000}), sv.tb()[0]);
    EXPECT_EQ((Block{"chr1", 10'100'000, 10'500'000}), sv.tb()[1]);
    ASSERT_EQ(8u, sv.reverse().size());
    for (const std::int64_t start : {10'100'000, 10'200'000, 10'300'000}) {
        // map() holds one row per bin, so a bin in both blocks can lead to only one of its two
        // rows, the one at or after the fusion point.
        const int second = sv.map().at({"chr1", start});
        EXPECT_GE(second, sv.fusion_point());
        EXPECT_EQ((GenomeBin{"chr1", start}), sv.reverse()[static_cast<std::size_t>(second)]);
        EXPECT_EQ(2, std::count(sv.reverse().begin(), sv.reverse().end(), GenomeBin{"chr1", start}));
    }
    // The eight rows cover five different bins, 10,000,000 to 10,400,000, three of them twice.
    EXPECT_EQ(5u, sv.map().size());
}

TEST(SvAssembly, ScalesOnlyTheContactsBetweenTheBlocksAndStaysSymmetric) {
    const SvAssembly plain = assemble("chr1", "chr1", "-", "+", 10'000'000, 10'500'000);
    // The middle scale belongs to the contacts between the blocks. The outer two stay at 1, so
    // both diagonal corners must come out unchanged.
    const SvAssembly scaled = assemble("chr1", "chr1", "-", "+", 10'000'000, 10'500'000, "", {1.0, 2.5, 1.0});
    const numeric::Matrix& a = *plain.big();
    const numeric::Matrix& b = *scaled.big();
    const Eigen::Index f = plain.fusion_point();
    const Eigen::Index n = a.rows() - f;
    // Without contacts between the blocks the check of the factor 2.5 would compare zeros and
    // prove nothing.
    ASSERT_GT(a.block(0, f, f, n).cwiseAbs().sum(), 0.0);
    // A precision of 0 asks for exact equality, so the cells on both sides of the diagonal must
    // get the same scaled value.
    EXPECT_TRUE(b.isApprox(b.transpose(), 0.0));
    EXPECT_TRUE(b.block(0, f, f, n).isApprox(2.5 * a.block(0, f, f, n)));
    EXPECT_TRUE(b.topLeftCorner(f, f).isApprox(a.topLeftCorner(f, f)));
    EXPECT_TRUE(b.bottomRightCorner(n, n).isApprox(a.bottomRightCorner(n, n)));
}

// The block bounds of every strand pair, on two chromosomes and on one.
TEST(SvAssembly, ComputesTheBlocksOfEveryStrandPair) {
    struct Case {
        const char* c2;
        const char* s1;
        const char* s2;
        Block first;
        Block second;
        const char* to1;
    };
    const std::int64_t p1 = 20'000'000;
    const std::int64_t p2 = 20'600'000;
    // A "+" strand keeps 1 Mb before its breakpoint and a "-" strand 1 Mb after it. On one
    // chromosome, a block that would reach the other breakpoint is cut one bin short of it: with
    // "+" "+" the second block starts at 20,100,000 instead of 19,600,000.
    const Case cases[] = {
        {"chr2", "+", "+", {"chr1", 19'000'000, p1}, {"chr2", 19'600'000, p2}, "-"},
        {"chr2", "+", "-", {"chr1", 19'000'000, p1}, {"chr2", p2, 21'600'000}, "+"},
        {"chr2", "-", "-", {"chr1", p1, 21'000'000}, {"chr2", p2, 21'600'000}, "+"},
        {"chr2", "-", "+", {"chr1", p1, 21'000'000}, {"chr2", 19'600'000, p2}, "-"},
        {"chr1", "+", "+", {"chr1", 19'000'000, p1}, {"chr1", 20'100'000, p2}, "-"},
        {"chr1", "+", "-", {"chr1", 19'000'000, p1}, {"chr1", p2, 21'600'000}, "+"},
        {"chr1", "-", "-", {"chr1", p1, 20'500'000}, {"chr1", p2, 21'600'000}, "+"},
        {"chr1", "-", "+", {"chr1", p1, 20'500'000}, {"chr1", 20'100'000, p2}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.c2) + " " + c.s1 + c.s2);
        const SvAssembly sv(gm12878(), "chr1", c.c2, c.s1, c.s2, p1, p2, kChr1Len, kChr2Len, "", 1'000'000,
                            kRes);
        EXPECT_EQ(c.first, sv.tb()[0]);
        EXPECT_EQ(c.second, sv.tb()[1]);
        // The first orientation is the strand itself, the second the opposite of its strand: the
        // first block runs towards the junction and the second away from it.
        EXPECT_EQ(c.s1, sv.to()[0]);
        EXPECT_EQ(c.to1, sv.to()[1]);
    }
}

TEST(SvAssembly, ABlockEndingBeforeItStartsFailsWithTheReadersError) {
    // The first block ends one bin before the second breakpoint, at 5,050,000 - 100,000 =
    // 4,950,000, which lies before its start at 5,000,000. The constructor accepts this; the
    // failure comes with the reading and leaves big() empty.
    SvAssembly sv(gm12878(), "chr1", "chr1", "-", "-", 5'000'000, 5'050'000, kChr1Len, kChr1Len, "",
                  1'000'000, kRes);
    EXPECT_LT(sv.tb()[0].end, sv.tb()[0].start);
    EXPECT_THROW(sv.reorganize_matrix({}), cooler::Error);
    EXPECT_FALSE(sv.big().has_value());
}

// Strands and resolutions the row map cannot represent are refused before anything is read.
TEST(SvAssembly, RefusesStrandsAndResolutionsItCannotRepresent) {
    struct Case {
        const char* s1;
        const char* s2;
        std::int64_t res;
    };
    // A strand has to be exactly "+" or "-", and the bin size must be that of the file, neither
    // finer nor coarser.
    for (const Case& c : {Case{"x", "+", kRes}, Case{"+", "", kRes}, Case{"+-", "-", kRes},
                          Case{"+", "-", 10'000}, Case{"+", "-", 200'000}}) {
        SCOPED_TRACE(std::string(c.s1) + "/" + c.s2 + " at " + std::to_string(c.res));
        EXPECT_THROW(SvAssembly(gm12878(), "chr1", "chr2", c.s1, c.s2, 20'000'000, 20'600'000, kChr1Len,
                                kChr2Len, "", 1'000'000, c.res),
                     library::AssemblyError);
    }
}

// The assembly keeps its file open: one made from a file nobody else holds still reads it.
TEST(SvAssembly, KeepsItsFileAlive) {
    SvAssembly sv(std::make_shared<const cooler::Cooler>(kGm12878), "chr1", "chr2", "+", "-", 3'000'000,
                  8'000'000, kChr1Len, kChr2Len, "", 1'000'000, kRes);
    // The pointer passed in was a temporary and is gone by now, so this read works only if the
    // assembly holds its own share of the file.
    sv.reorganize_matrix({});
    ASSERT_TRUE(sv.big().has_value());
    EXPECT_GT(sv.big()->sum(), 0.0);
}

}  // namespace
