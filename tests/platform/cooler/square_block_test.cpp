// A square block of a symmetric cooler reads the same whether its rows are decoded straight into the matrix
// on several threads (rows not read before, holding few pixels beyond the block, or a block fetched once) or
// taken from rows kept by an earlier request, and, for a block large enough to be decoded in many batches,
// equals its pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cooler_golden.h"
#include "platform/cooler/cooler.h"
#include "platform/cooler/hdf5_handle.h"

namespace {

namespace fs = std::filesystem;
using namespace cooler::hdf5;

bool same(const numeric::Matrix& a, const numeric::Matrix& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
    for (Eigen::Index i = 0; i < a.size(); ++i) {
        const double x = a.data()[i], y = b.data()[i];
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
    }
    return true;
}

TEST(SquareBlock, ReadsTheSameFromKeptRows) {
    // Integer counts on many chromosomes, real counts with weights missing for some bins.
    for (const char* key : {"gm_1m", "nochr"}) {
        const std::string address = cooler_golden::address(key);
        const cooler::Cooler names(address);
        for (const std::string& chrom : names.chromnames()) {
            for (const std::string balance : {"", "weight"}) {
                SCOPED_TRACE(std::string(key) + " " + chrom + " balance '" + balance + "'");
                const numeric::Matrix fresh = cooler::Cooler(address).fetch(chrom, chrom, balance);
                const cooler::Cooler keeping(address);
                keeping.fetch_sparse(chrom, chrom);  // keeps the chromosome's rows
                EXPECT_TRUE(same(keeping.fetch(chrom, chrom, balance), fresh));
                // Rows reaching the other chromosomes, decoded straight into the matrix all the same.
                EXPECT_TRUE(same(cooler::Cooler(address).fetch_once(chrom, chrom, balance), fresh));
            }
        }
    }
}

// Writes a one-dimensional dataset; chunked, shuffled and deflated as Cooler writes its pixels when `chunk`
// is not 0.
template <class T>
void write_column(hid_t file, const std::string& name, hid_t type, const std::vector<T>& values,
                  hsize_t chunk = 0) {
    const hsize_t n = values.size();
    const DataspaceHandle space(H5Screate_simple(1, &n, nullptr));
    const PropertyListHandle create(H5Pcreate(H5P_DATASET_CREATE));
    if (chunk > 0) {
        H5Pset_chunk(create.get(), 1, &chunk);
        H5Pset_shuffle(create.get());
        H5Pset_deflate(create.get(), 6);
    }
    const PropertyListHandle links(H5Pcreate(H5P_LINK_CREATE));
    H5Pset_create_intermediate_group(links.get(), 1);
    const DatasetHandle dataset(
        H5Dcreate2(file, name.c_str(), type, space.get(), links.get(), create.get(), H5P_DEFAULT));
    ASSERT_TRUE(dataset.valid()) << name;
    ASSERT_GE(H5Dwrite(dataset.get(), type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0) << name;
}

// One chromosome of `n` bins with every pixel of the upper triangle stored: row r holds the columns r..n-1.
struct DenseCooler {
    std::int64_t n;
    std::vector<std::int64_t> bin2;
    std::vector<std::int32_t> counts;
    std::vector<double> weights;

    explicit DenseCooler(std::int64_t bins) : n(bins) {
        std::mt19937_64 random(5);
        for (std::int64_t r = 0; r < n; ++r)
            for (std::int64_t c = r; c < n; ++c) {
                bin2.push_back(c);
                counts.push_back(static_cast<std::int32_t>(random() % 1000));
            }
        for (std::int64_t r = 0; r < n; ++r)
            weights.push_back(random() % 50 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                 : 0.5 + static_cast<double>(random() % 1000) / 1000);
    }

    void write(const std::string& path) const {
        const FileHandle file(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT));
        ASSERT_TRUE(file.valid());
        const DatatypeHandle text(H5Tcopy(H5T_C_S1));
        H5Tset_size(text.get(), 8);
        write_column(file.get(), "chroms/name", text.get(),
                     std::vector{std::array<char, 8>{'c', 'h', 'r', '1'}});
        write_column(file.get(), "chroms/length", H5T_NATIVE_INT64, std::vector<std::int64_t>{n * 1000});
        std::vector<std::int64_t> starts, row_offsets{0};
        for (std::int64_t r = 0; r < n; ++r) {
            starts.push_back(r * 1000);
            row_offsets.push_back(row_offsets.back() + n - r);
        }
        write_column(file.get(), "bins/start", H5T_NATIVE_INT64, starts);
        write_column(file.get(), "bins/weight", H5T_NATIVE_DOUBLE, weights);
        write_column(file.get(), "indexes/chrom_offset", H5T_NATIVE_INT64, std::vector<std::int64_t>{0, n});
        write_column(file.get(), "indexes/bin1_offset", H5T_NATIVE_INT64, row_offsets);
        write_column(file.get(), "pixels/bin2_id", H5T_NATIVE_INT64, bin2, 1000);
        write_column(file.get(), "pixels/count", H5T_NATIVE_INT32, counts, 2000);
        const std::int64_t binsize = 1000;
        const DataspaceHandle scalar(H5Screate(H5S_SCALAR));
        const AttributeHandle attribute(
            H5Acreate2(file.get(), "bin-size", H5T_NATIVE_INT64, scalar.get(), H5P_DEFAULT, H5P_DEFAULT));
        ASSERT_GE(H5Awrite(attribute.get(), H5T_NATIVE_INT64, &binsize), 0);
    }

    numeric::Matrix dense(bool balanced) const {
        numeric::Matrix m(n, n);
        std::size_t k = 0;
        for (std::int64_t r = 0; r < n; ++r)
            for (std::int64_t c = r; c < n; ++c) m(r, c) = m(c, r) = counts[k++];
        if (balanced)
            for (std::int64_t r = 0; r < n; ++r)
                for (std::int64_t c = 0; c < n; ++c)
                    m(r, c) *= weights[static_cast<std::size_t>(r)] * weights[static_cast<std::size_t>(c)];
        return m;
    }
};

TEST(SquareBlock, ADenseBlockDecodedInManyBatchesHoldsItsPixels) {
    // Some 360,000 pixels: several batches on each thread, rows mirrored in more than one run.
    const DenseCooler dense(850);
    const fs::path path =
        fs::temp_directory_path() / ("dense-" + std::to_string(std::random_device{}()) + ".cool");
    dense.write(path.string());
    for (const bool balanced : {false, true}) {
        SCOPED_TRACE(balanced ? "balanced" : "raw");
        const numeric::Matrix m =
            cooler::Cooler(path.string()).fetch("chr1", "chr1", balanced ? "weight" : "");
        EXPECT_TRUE(same(m, dense.dense(balanced)));
        // The first 400 bins, whose rows hold more pixels right of the block than in it.
        const std::string region = "chr1:0-400000";
        const numeric::Matrix once =
            cooler::Cooler(path.string()).fetch_once(region, region, balanced ? "weight" : "");
        EXPECT_TRUE(same(once, dense.dense(balanced).topLeftCorner(400, 400)));
    }
    fs::remove(path);
}

}  // namespace
