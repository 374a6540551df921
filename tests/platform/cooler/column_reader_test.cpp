// Columns decoded from their raw chunks read the same as through HDF5's own read path, whatever the filters,
// element type and range (ranges starting and ending inside chunks, ranges decoded on several threads).
#include "platform/cooler/column_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cooler_golden.h"
#include "platform/cooler/error.h"

namespace {

TEST(ColumnReader, ReadsWhatHdf5Reads) {
    struct Column {
        const char* file;
        const char* name;
    };
    const Column columns[] = {
        {"gm12878.mcool", "/resolutions/100000/pixels/bin1_id"},  // shuffled and deflated 64-bit integers
        {"gm12878.mcool", "/resolutions/100000/pixels/count"},    // shuffled and deflated 32-bit integers
        {"gm12878.2000kb.cool", "/pixels/bin2_id"},               // deflated, not shuffled
        {"nochr.mcool", "/resolutions/5000/pixels/count"},        // 64-bit reals
        {"layouts.cool", "/pixels/count"},                        // uncompressed 32-bit reals
        {"layouts.cool", "/pixels/bin2_id"},                      // a checksum filter: HDF5 reads it
    };
    for (const Column& column : columns) {
        SCOPED_TRACE(std::string(column.file) + column.name);
        const cooler::hdf5::File file(cooler_golden::fixture(column.file));
        const cooler::hdf5::ColumnReader reader(file, column.name);
        const std::vector<double> reals = file.read_reals(column.name);
        const std::int64_t n = reader.length();
        ASSERT_EQ(n, static_cast<std::int64_t>(reals.size()));
        ASSERT_GT(n, 300);
        for (const auto& [offset, count] :
             {std::pair{std::int64_t{0}, n}, std::pair{n / 3 + 1, n / 2 - 7},
              std::pair{n - 1, std::int64_t{1}}, std::pair{std::int64_t{5}, std::int64_t{0}}}) {
            SCOPED_TRACE("range " + std::to_string(offset) + "+" + std::to_string(count));
            std::vector<double> got(static_cast<std::size_t>(count));
            reader.read(offset, count, got.data());
            EXPECT_TRUE(std::equal(got.begin(), got.end(), reals.begin() + offset));
        }
        if (std::string(column.name).find("count") == std::string::npos) {
            const std::vector<std::int64_t> integers = file.read_integers(column.name);
            std::vector<std::int64_t> got(static_cast<std::size_t>(n));
            reader.read(0, n, got.data());
            EXPECT_EQ(got, integers);
        }
    }
}

TEST(ColumnReader, RefusesRangesOutsideTheColumn) {
    const cooler::hdf5::File file(cooler_golden::fixture("square.cool"));
    const cooler::hdf5::ColumnReader reader(file, "/pixels/count");
    std::vector<double> out(4);
    EXPECT_THROW(reader.read(reader.length() - 2, 4, out.data()), cooler::Error);
    EXPECT_THROW(reader.read(-1, 2, out.data()), cooler::Error);
}

}  // namespace
