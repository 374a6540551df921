#pragma once
// Reader of one Cooler contact matrix (a .cool file, or one group of an .mcool file) on the HDF5 C API.
// Chromosomes, the row index and info are read when the cooler is opened; weight columns on first use;
// pixels on demand, only the rows a query needs, each read opening and closing the file. The pixels of the
// rows read last are kept (up to 64 MB), since callers fetch several blocks of the same rows in a row; a
// square block whose rows hold few pixels beyond it is decoded straight into the matrix on a few threads
// instead. A file is untrusted: tables that contradict each other are refused when it is opened, before
// anything is sized from them, and pixels out of Cooler order by every read that meets them. Not for
// concurrent use from several threads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cooler/chromosome_source.h"
#include "platform/cooler/hdf5_file.h"
#include "platform/cooler/pixel_table.h"
#include "platform/numeric/matrix.h"

namespace cooler {

using InfoValue = hdf5::AttributeValue;

// One stored or mirrored pixel of a sparse fetch, in matrix coordinates of the fetched block.
struct Triplet {
    std::int64_t row;
    std::int64_t col;
    double value;
};

// Half-open range [first, last) of global bin ids.
struct BinRange {
    std::int64_t first;
    std::int64_t last;
    std::int64_t size() const { return last - first; }
};

class Cooler final : public ChromosomeSource {
  public:
    // `address` is a path ("x.cool") or a path and a group ("x.mcool::resolutions/10000", "x.cool::/").
    // Throws cooler::MissingGroupError when the file lacks the group, cooler::Error for any other failure.
    explicit Cooler(const std::string& address);

    const std::string& address() const { return address_; }
    const std::string& path() const { return path_; }
    const std::string& group() const { return group_; }

    const std::vector<std::string>& chromnames() const override { return chromnames_; }
    const std::vector<std::int64_t>& chromsizes() const override { return chromsizes_; }
    std::int64_t binsize() const { return binsize_; }
    std::int64_t nbins() const { return static_cast<std::int64_t>(pixels_.bin1_offset().size()) - 1; }
    // Number of stored pixels.
    std::int64_t nnz() const { return pixels_.nnz(); }
    bool symmetric_upper() const { return symmetric_upper_; }

    // The cooler group's attributes ("bin-size", "nnz", "sum", "format-version", ...).
    const std::map<std::string, InfoValue>& info() const { return info_; }
    // A numeric info entry, integer or real; none when absent or not a number.
    std::optional<double> info_number(const std::string& key) const;

    // Columns of the bins table: chrom, start, end, then the others ("weight", "sweight", ...) in name order.
    const std::vector<std::string>& bin_columns() const { return bin_columns_; }
    bool has_bin_column(const std::string& column) const;
    // A column of the bins table as reals (NaN stays NaN); read once, then kept.
    const std::vector<double>& bin_weights(const std::string& column) const;

    // The sum of the pixels' "count" column.
    double pixel_count_sum() const;

    // Bins overlapping a region ("chr1", "chr1:1,000,000-2,000,000"), as Cooler's own tools select them.
    BinRange extent(const std::string& region) const;

    // Dense matrix of region1 (rows) against region2 (columns): raw counts when `balance` is empty, else
    // count × w_i × w_j with the bins column `balance` (NaN where a weight is NaN).
    numeric::Matrix fetch(const std::string& region1, const std::string& region2,
                          const std::string& balance = "") const;
    // The same for a block the caller fetches on its own, with no other block of its rows to follow: a
    // symmetric block is then decoded straight into the matrix on several threads however far right its rows'
    // pixels reach, instead of keeping those rows for blocks that would never be asked for.
    numeric::Matrix fetch_once(const std::string& region1, const std::string& region2,
                               const std::string& balance = "") const;
    // Dense matrix of the regions against each other, the bins of each region after those of the one before:
    // the whole-genome map when the regions are the chromosomes. The regions must follow one another in the
    // file's bin order without overlapping. Each stored pixel is read once, whatever the storage, where
    // fetching the blocks one by one reads rows again for every block they meet.
    numeric::Matrix fetch_regions(const std::vector<std::string>& regions,
                                  const std::string& balance = "") const;
    // The same pixels as fetch, as triplets: only those stored (or mirrored), ordered by row and then column.
    std::vector<Triplet> fetch_sparse(const std::string& region1, const std::string& region2,
                                      const std::string& balance = "") const;

  private:
    std::string member(const std::string& name) const;
    [[noreturn]] void fail_damaged(const std::string& table) const;
    void read_chromosomes(const hdf5::File& file);
    void read_bins_and_index(const hdf5::File& file);
    // The weights of the bins of `range`, or none when fetching raw counts.
    std::vector<double> range_weights(const std::string& balance, BinRange range) const;
    // The dense block of `bins` against themselves with symmetric-upper storage; `weights` as range_weights.
    numeric::Matrix fetch_symmetric(BinRange bins, const std::vector<double>& weights, bool keep_rows) const;
    numeric::Matrix fetch_block(const std::string& region1, const std::string& region2,
                                const std::string& balance, bool keep_rows) const;

    std::string address_;
    std::string path_;
    std::string group_;
    std::vector<std::string> chromnames_;
    std::vector<std::int64_t> chromsizes_;
    std::vector<std::int64_t> chrom_offset_;
    std::unordered_map<std::string, std::size_t> chrom_ids_;
    std::int64_t binsize_ = 0;
    bool symmetric_upper_ = true;
    std::map<std::string, InfoValue> info_;
    std::vector<std::string> bin_columns_;
    PixelTable pixels_;
    mutable std::map<std::string, std::vector<double>> weights_;
};

// Bin sizes of the resolution groups of an .mcool file, ascending. Groups this reader cannot open are left
// out: names that are not a bin size ("abc", "00", "5000.0"), bins of variable size, a bin size other than
// the name. Throws cooler::Error when the file cannot be read, holds no "resolutions" group, or no group is
// left (the message gives each group's reason).
std::vector<std::int64_t> list_resolutions(const std::string& path);

// Files opened for their tables in this process: each cooler opened and each resolution list read. The pixel
// and weight reads, which reopen the file for a moment each, are not counted. Lets a test see how often one
// drawing opens its file.
std::int64_t table_opens();

}  // namespace cooler
