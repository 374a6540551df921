// Files and requests the reader must refuse with a clear one-sentence error naming the file, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cooler_golden.h"
#include "expect_refusal.h"
#include "platform/cooler/cooler.h"
#include "platform/cooler/error.h"
#include "platform/cooler/hdf5_file.h"

namespace {

namespace fs = std::filesystem;
using cooler_golden::fixture;

// Gives each test its own folder for damaged copies, so the shared fixtures stay unchanged.
class CoolerErrors : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cooler-errors-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A copy of a fixture cut to `fraction` of its bytes, as a failed download or copy leaves it.
    std::string truncated_copy(const std::string& name, double fraction) const {
        // The fraction is part of the name because copy_file fails on an existing target: 0.5 and
        // 0.9 of one fixture become 0.500000-gm12878.mcool and 0.900000-gm12878.mcool.
        const fs::path target = dir_ / (std::to_string(fraction) + "-" + name);
        fs::copy_file(fixture(name), target);
        // The product is a double and the cast drops its fraction, so half of 1001 bytes is 500.
        fs::resize_file(target, static_cast<std::uintmax_t>(fs::file_size(target) * fraction));
        return target.string();
    }

    std::string text_file() const {
        const fs::path target = dir_ / "notes.mcool";
        std::ofstream(target) << "chr1\t0\t100\n";
        return target.string();
    }

    fs::path dir_;
};

// Opening `address` must fail with `Expected` naming `file` and saying `words`.
template <class Expected>
void expect_refused(const std::string& address, const std::string& file, const std::string& words) {
    SCOPED_TRACE(address);
    expect_refusal<Expected>(file, words, [&] { cooler::Cooler clr(address); });
}

TEST_F(CoolerErrors, BrokenFilesAreRefusedClearly) {
    const std::string missing = (dir_ / "absent.cool").string();
    expect_refused<cooler::Error>(missing, missing, "does not exist");
    expect_refused<cooler::Error>(dir_.string(), dir_.string(), "is not a file");
    const std::string text = text_file();
    // The error must name the file without the group that follows ::, hence the separate file
    // argument.
    expect_refused<cooler::Error>(text + "::resolutions/1000", text, "not an HDF5 file");
    for (const double fraction : {0.5, 0.9}) {
        const std::string cut = truncated_copy("gm12878.mcool", fraction);
        expect_refused<cooler::Error>(cut + "::resolutions/1000000", cut, "truncated or damaged");
    }
    const std::string plain_hdf5 = fixture("not_cooler.h5");
    expect_refused<cooler::Error>(plain_hdf5, plain_hdf5, "not a Cooler contact matrix");
    expect_refused<cooler::Error>(plain_hdf5 + "::data/values", plain_hdf5, "is not a group");
    const std::string damaged = fixture("damaged.cool");
    expect_refused<cooler::Error>(damaged, damaged, "truncated or damaged");
}

// Pixels whose compressed bytes were damaged after the file was written are refused with the reader's error,
// whether the block is decoded straight into the matrix, from kept rows or as triplets.
TEST_F(CoolerErrors, DamagedPixelChunksAreRefusedClearly) {
    const fs::path target = dir_ / "flipped.mcool";
    fs::copy_file(fixture("gm12878.mcool"), target);
    const std::string group = "/resolutions/1000000";
    haddr_t address = 0;
    hsize_t size = 0;
    {
        // This scope closes the HDF5 handles before the bytes are changed, and the next one
        // flushes and closes the stream before the Cooler opens the file.
        const cooler::hdf5::File file(target.string());
        const cooler::hdf5::DatasetHandle counts = file.open_dataset(group + "/pixels/count");
        const hsize_t first = 0;  // the chunk of the first rows, those of chr1
        unsigned filters = 0;
        // Yields where the stored chunk lies in the file and how many bytes it takes after
        // filtering, which is what a raw write needs.
        ASSERT_GE(H5Dget_chunk_info_by_coord(counts.get(), &first, &filters, &address, &size), 0);
        // Makes sure that the 8 bytes written from the middle stay inside the chunk; at the
        // smallest accepted size, 65, they cover bytes 32 to 39.
        ASSERT_GT(size, 64u);
    }
    {
        // Opening with both in and out keeps the content; out alone would empty the file.
        std::fstream bytes(target, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(address + size / 2));
        bytes.write("\xa5\x5a\xa5\x5a\xa5\x5a\xa5\x5a", 8);
    }
    const std::string path = target.string();
    // Opening must still succeed, since the file's length and structure are unchanged and the
    // damage shows only when the pixels are decoded.
    const cooler::Cooler clr(path + "::" + group);
    const auto expect_refused_read = [&](const char* what, const auto& read) {
        SCOPED_TRACE(what);
        try {
            read();
            ADD_FAILURE() << "read";
        } catch (const cooler::Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_EQ(message.back(), '.') << message;
        }
    };
    // All three requests take their rows from chr1, whose first rows lie in the damaged chunk.
    expect_refused_read("square block", [&] { clr.fetch("chr1", "chr1"); });
    expect_refused_read("block right of it", [&] { clr.fetch("chr1", "chr2", "weight"); });
    expect_refused_read("triplets", [&] { clr.fetch_sparse("chr1", "chr1"); });
}

TEST_F(CoolerErrors, AMissingGroupIsToldApartFromOtherFailures) {
    const std::string mcool = fixture("gm12878.mcool");
    expect_refused<cooler::MissingGroupError>(mcool + "::resolutions/250000", mcool,
                                              "no group /resolutions/250000");
    // The root of a multi-resolution file exists but is no cooler: an ordinary error, not a missing group.
    try {
        cooler::Cooler clr(mcool);
        ADD_FAILURE() << "opened";
    } catch (const cooler::MissingGroupError&) {
        // Handlers are tried in order, so this one has to stand before the more general
        // cooler::Error.
        ADD_FAILURE() << "reported as a missing group";
    } catch (const cooler::Error& error) {
        EXPECT_NE(std::string(error.what()).find("not a Cooler contact matrix"), std::string::npos);
    }
}

TEST_F(CoolerErrors, ListingResolutionsNeedsAMultiResolutionFile) {
    // This is a readable cooler with its pixels at the root, so being a cooler is not enough.
    EXPECT_THROW(cooler::list_resolutions(fixture("square.cool")), cooler::Error);
    EXPECT_THROW(cooler::list_resolutions(text_file()), cooler::Error);
    EXPECT_THROW(cooler::list_resolutions(truncated_copy("nochr.mcool", 0.5)), cooler::Error);
}

TEST(CoolerRequests, BadRegionsAndColumnsAreRefused) {
    const cooler::Cooler& clr = cooler_golden::open("gm_1m");
    struct Case {
        std::string region;
        std::string words;
    };
    // Commas group digits, so 48,129,896 is one number. A position without a unit is in bases, so
    // 1.5 is refused. In -5-10 the first hyphen is taken as the separator, leaving no start. The
    // two long numbers are too large in different ways: 400 nines exceed the range of a double,
    // about 1.8e308, while 30 nines fit a double but not a 64-bit integer, whose limit is about
    // 9.2e18.
    const Case cases[] = {
        {"chrZ", "names no chromosome"},
        {"chr21:0-48,129,896", "reaches past the end of chr21"},
        {"chr21:2,000-1,000", "end lies before its start"},
        {"chr21:1,000", "needs a hyphen"},
        {"chr21:1x-2x", "unit \"x\" is unknown"},
        {"chr21:1.5-3", "must be whole"},
        {":1-2", "chromosome name is empty"},
        {"chr21:-5-10", "position is missing"},
        {"chr21:0-" + std::string(400, '9') + "kb", "position is too large"},
        {"chr21:0-" + std::string(30, '9'), "position is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        try {
            clr.fetch(c.region, "chr21");
            ADD_FAILURE() << "fetched";
        } catch (const cooler::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        }
    }
    // The regions are valid here, so the refusal has to come from the column name, for dense and
    // for sparse reads.
    EXPECT_THROW(clr.fetch("chr21", "chr21", "KR"), cooler::Error);
    EXPECT_THROW(cooler_golden::open("gm_2mb").fetch_sparse("chr1", "chr1", "weight"), cooler::Error);
}

}  // namespace
