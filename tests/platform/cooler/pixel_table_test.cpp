// Blocks read in many small strips (as very deep files are) give the same pixels as one strip.
#include "platform/cooler/pixel_table.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        const cooler::PixelTable whole(clr.path(), group + "/pixels", file.read_integers(index));
        // Strips of one pixel also force rows holding more pixels than a strip into strips of their own.
        for (const std::int64_t strip : {1, 7, 1000}) {
            const cooler::PixelTable pieces(clr.path(), group + "/pixels", file.read_integers(index), strip);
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

}  // namespace
