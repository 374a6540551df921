// Blocks read in many small strips (as very deep files are) give the same pixels as one strip, and so do rows
// decoded in batches on several threads.
#include "platform/cooler/pixel_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <tuple>
#include <vector>

#include "cooler_golden.h"
#include "platform/cooler/block_query.h"

namespace {

using Pixels = std::vector<std::tuple<std::int64_t, std::int64_t, double>>;

Pixels block_pixels(const cooler::PixelTable& table, bool symmetric, cooler::BinRange rows,
                    cooler::BinRange cols) {
    Pixels pixels;
    const auto add = [&](std::int64_t r, std::int64_t c, double v) { pixels.emplace_back(r, c, v); };
    cooler::detail::visit_block(table, symmetric, rows, cols, add, add);
    std::sort(pixels.begin(), pixels.end());  // strips interleave stored and mirrored pixels differently
    return pixels;
}

TEST(PixelTable, SmallStripsGiveTheSamePixelsAsOneStrip) {
    for (const char* key : {"gm_1m", "square"}) {
        SCOPED_TRACE(key);
        const cooler::Cooler& clr = cooler_golden::open(key);
        const cooler::hdf5::File file(clr.path());
        const std::string group = clr.group() == "/" ? "" : clr.group();
        const std::string index = group + "/indexes/bin1_offset";
        const cooler::PixelTable whole(clr.path(), group + "/pixels", file.read_integers(index),
                                       clr.symmetric_upper());
        // Strips of one pixel also force rows holding more pixels than a strip into strips of their own.
        for (const std::int64_t strip : {1, 7, 1000}) {
            const cooler::PixelTable pieces(clr.path(), group + "/pixels", file.read_integers(index),
                                            clr.symmetric_upper(), strip);
            for (const auto& [rows, cols] :
                 {std::pair{clr.extent(clr.chromnames()[0]), clr.extent(clr.chromnames()[0])},
                  std::pair{clr.extent(clr.chromnames()[1]), clr.extent(clr.chromnames()[0])},
                  std::pair{clr.extent(clr.chromnames()[0]), clr.extent(clr.chromnames()[1])}}) {
                const Pixels expected = block_pixels(whole, clr.symmetric_upper(), rows, cols);
                EXPECT_FALSE(expected.empty());
                EXPECT_EQ(block_pixels(pieces, clr.symmetric_upper(), rows, cols), expected)
                    << "strip " << strip;
            }
            EXPECT_EQ(pieces.count_sum(), whole.count_sum()) << "strip " << strip;
        }
    }
}

// Every pixel of the rows, as (row, column, value), from batches visited in parallel; the batches' row ranges
// go to `batches`.
Pixels parallel_pixels(const cooler::PixelTable& table, cooler::BinRange rows, std::int64_t batch_pixels,
                       std::vector<std::pair<std::int64_t, std::int64_t>>& batches) {
    Pixels pixels;
    std::mutex mutex;
    const bool decoded = table.visit_in_parallel(
        rows.first, rows.last,
        [&](const cooler::PixelStrip& strip) {
            const std::lock_guard lock(mutex);
            batches.emplace_back(strip.first_row, strip.last_row);
            for (std::int64_t r = strip.first_row; r < strip.last_row; ++r)
                for (auto k = table.bin1_offset()[static_cast<std::size_t>(r)];
                     k < table.bin1_offset()[static_cast<std::size_t>(r) + 1]; ++k) {
                    const auto at = static_cast<std::size_t>(k - strip.first_pixel);
                    pixels.emplace_back(r, strip.columns[at], strip.values[at]);
                }
        },
        batch_pixels);
    EXPECT_TRUE(decoded);
    std::sort(pixels.begin(), pixels.end());
    std::sort(batches.begin(), batches.end());
    return pixels;
}

Pixels strip_pixels(const cooler::PixelTable& table, cooler::BinRange rows) {
    Pixels pixels;
    table.for_each_strip(rows.first, rows.last, [&](const cooler::PixelStrip& strip) {
        for (std::int64_t r = std::max(rows.first, strip.first_row); r < std::min(rows.last, strip.last_row);
             ++r)
            for (auto k = table.bin1_offset()[static_cast<std::size_t>(r)];
                 k < table.bin1_offset()[static_cast<std::size_t>(r) + 1]; ++k) {
                const auto at = static_cast<std::size_t>(k - strip.first_pixel);
                pixels.emplace_back(r, strip.columns[at], strip.values[at]);
            }
    });
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

cooler::PixelTable table_of(const cooler::Cooler& clr) {
    const cooler::hdf5::File file(clr.path());
    const std::string group = clr.group() == "/" ? "" : clr.group();
    return cooler::PixelTable(clr.path(), group + "/pixels",
                              file.read_integers(group + "/indexes/bin1_offset"), clr.symmetric_upper());
}

TEST(PixelTable, BatchesDecodedInParallelHoldEveryPixelOnce) {
    // Integer and real counts; batches of one row each up to one batch for all rows.
    for (const char* key : {"gm_100k", "nochr"}) {
        SCOPED_TRACE(key);
        const cooler::Cooler& clr = cooler_golden::open(key);
        const cooler::PixelTable table = table_of(clr);
        const cooler::BinRange all{0, clr.nbins()}, chrom = clr.extent(clr.chromnames()[1]);
        for (const auto& rows : {all, chrom}) {
            const Pixels expected = strip_pixels(table, rows);
            EXPECT_FALSE(expected.empty());
            for (const std::int64_t batch : {std::int64_t{1}, std::int64_t{500}, table.nnz()}) {
                std::vector<std::pair<std::int64_t, std::int64_t>> batches;
                EXPECT_EQ(parallel_pixels(table, rows, batch, batches), expected) << "batches of " << batch;
                // The batches tile the rows.
                ASSERT_FALSE(batches.empty());
                EXPECT_EQ(batches.front().first, rows.first);
                EXPECT_EQ(batches.back().second, rows.last);
                for (std::size_t k = 1; k < batches.size(); ++k)
                    EXPECT_EQ(batches[k].first, batches[k - 1].second);
            }
        }
    }
}

// Blocks fetched as (i, j) then (j, i) read the rows of both chromosomes; both stay kept while they fit, so
// the next pair reads only its new rows. The rows used longest ago give way first.
TEST(PixelTable, KeepsTheRowsOfRecentRequestsWithinItsBudget) {
    const cooler::Cooler& clr = cooler_golden::open("square");
    const cooler::hdf5::File file(clr.path());
    const std::vector<std::int64_t> offsets = file.read_integers("/indexes/bin1_offset");
    const cooler::BinRange chr1 = clr.extent("chr1"), chr2 = clr.extent("chr2");
    const auto pixels = [&](cooler::BinRange rows) {
        return offsets[static_cast<std::size_t>(rows.last)] - offsets[static_cast<std::size_t>(rows.first)];
    };
    const auto read = [](const cooler::PixelTable& table, cooler::BinRange rows) {
        table.for_each_strip(rows.first, rows.last, [](const cooler::PixelStrip&) {});
    };
    const cooler::PixelTable both(clr.path(), "/pixels", offsets, false, pixels(chr1) + pixels(chr2));
    read(both, chr1);
    read(both, chr2);
    EXPECT_TRUE(both.keeps(chr1.first, chr1.last));
    EXPECT_TRUE(both.keeps(chr2.first, chr2.last));
    const cooler::PixelTable one(clr.path(), "/pixels", offsets, false, std::max(pixels(chr1), pixels(chr2)));
    read(one, chr1);
    read(one, chr2);
    EXPECT_FALSE(one.keeps(chr1.first, chr1.last));
    EXPECT_TRUE(one.keeps(chr2.first, chr2.last));
    read(one, chr1);
    EXPECT_TRUE(one.keeps(chr1.first, chr1.last));
    EXPECT_FALSE(one.keeps(chr2.first, chr2.last));
}

TEST(PixelTable, ColumnsHdf5MustDecodeAreNotReadInParallel) {
    // layouts.cool stores bin2_id with a checksum filter and counts as uncompressed reals.
    const cooler::PixelTable table = table_of(cooler_golden::open("layouts"));
    bool visited = false;
    EXPECT_FALSE(table.visit_in_parallel(0, 3, [&](const cooler::PixelStrip&) { visited = true; }));
    EXPECT_FALSE(visited);
}

}  // namespace
