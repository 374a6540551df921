/*
 * Opens one contact matrix of a Cooler file, checks its tables against each other, and answers
 * region queries as dense matrices or as triplets grouped by row. The constructor loads
 * attributes, chromosomes and the row index; queries then turn region text into global bin ranges
 * and take their pixels from one shared PixelTable. A region against itself in symmetric-upper
 * storage goes through SymmetricFill, other pairs through visit_block. Balancing weights are read
 * at first use and kept. A free function lists the bin sizes of a multi-resolution file.
 */
#include "platform/cooler/cooler.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/cooler/block_query.h"
#include "platform/cooler/error.h"
#include "platform/cooler/huge_pages.h"
#include "platform/cooler/region.h"
#include "platform/cooler/symmetric_fill.h"

namespace cooler {

namespace {

// Raised by the Cooler constructor and by list_resolutions just before they open a file, so failed
// opens count too. An address that split_address refuses does not count, nor does reopening a file
// for weights.
std::atomic<std::int64_t> table_open_count{0};

// Splits "path::group" the way the Cooler library does; the group defaults to the root.
std::pair<std::string, std::string> split_address(const std::string& address) {
    const auto separator = address.find("::");
    if (separator == std::string::npos) return {address, "/"};
    if (address.find("::", separator + 2) != std::string::npos)
        throw Error("The address " + address + " holds more than one \"::\".");
    std::string group = address.substr(separator + 2);
    // "a.mcool::resolutions/1000/" gives the group "/resolutions/1000". An empty group becomes
    // "/", which the size test of the loop below keeps from being stripped.
    if (group.empty() || group.front() != '/') group.insert(group.begin(), '/');
    while (group.size() > 1 && group.back() == '/') group.pop_back();
    return {address.substr(0, separator), group};
}

// Rows mirrored at once when a square block is decoded in batches: each row below receives 4 KB at a time.
constexpr std::int64_t kMirrorRows = 512;

// Equal neighbours pass, because a row without pixels or a chromosome without bins repeats the
// offset before it.
bool is_non_decreasing(const std::vector<std::int64_t>& values) {
    return std::is_sorted(values.begin(), values.end());
}

// A matrix left uninitialised, on huge pages when it is large enough to benefit.
numeric::Matrix uninitialised_matrix(Eigen::Index rows, Eigen::Index cols) {
    numeric::Matrix matrix(rows, cols);
    detail::advise_huge_pages(matrix.data(), static_cast<std::size_t>(matrix.size()) * sizeof(double));
    return matrix;
}

numeric::Matrix zero_matrix(Eigen::Index rows, Eigen::Index cols) {
    // The huge-page advice is given before setZero writes to the memory, so it is already in place
    // when the pages are touched.
    numeric::Matrix matrix = uninitialised_matrix(rows, cols);
    matrix.setZero();
    return matrix;
}

// count × (w_i × w_j), as Cooler's own tools balance a matrix.
void weigh(numeric::Matrix& matrix, const std::vector<double>& row_weights,
           const std::vector<double>& col_weights) {
    // A NaN weight turns its whole row or column into NaN, including cells whose count is zero.
    for (Eigen::Index r = 0; r < matrix.rows(); ++r)
        for (Eigen::Index c = 0; c < matrix.cols(); ++c)
            matrix(r, c) *=
                row_weights[static_cast<std::size_t>(r)] * col_weights[static_cast<std::size_t>(c)];
}

// ⌈a / b⌉ for a >= 0 and b > 0, without the overflow of (a + b - 1) / b.
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0); }

// The fixed bin size a cooler's attributes declare, or why they declare none.
struct BinSize {
    // Set exactly when `problem` is empty.
    std::optional<std::int64_t> value;
    std::string problem;
};

BinSize fixed_bin_size(const std::map<std::string, InfoValue>& info) {
    // Looked at first, so a file marked variable is refused even when it also carries a bin-size.
    if (const auto type = info.find("bin-type");
        type != info.end() && type->second == InfoValue{std::string("variable")})
        return {std::nullopt, "its bins vary in size"};
    const auto entry = info.find("bin-size");
    if (entry == info.end()) return {std::nullopt, "no bin-size attribute"};
    if (const auto* integer = std::get_if<std::int64_t>(&entry->second)) {
        if (*integer > 0) return {*integer, ""};
        return {std::nullopt, "bin-size " + std::to_string(*integer) + " is not positive"};
    }
    const auto* real = std::get_if<double>(&entry->second);
    if (!real) return {std::nullopt, "bin-size is not a number"};
    // Beyond 2^53 a real no longer tells whole numbers apart.
    constexpr double kLargestWhole = 9007199254740992.0;
    // NaN fails the first comparison and positive infinity the second, so the cast sees only whole
    // numbers from 1 to 2^53: 5000.0 gives 5000, while 5000.5 is refused.
    if (*real >= 1 && *real <= kLargestWhole && std::trunc(*real) == *real)
        return {static_cast<std::int64_t>(*real), ""};
    std::ostringstream text;
    text << "bin-size " << *real << " is not a positive whole number";
    return {std::nullopt, text.str()};
}

// Why the resolution group `name` of an .mcool file cannot be listed, or nothing when it can.
std::string resolution_problem(const hdf5::File& file, const std::string& name) {
    // Eighteen digits fit in the integer that list_resolutions parses the name into, so its
    // std::stoll cannot overflow. Barring a leading zero excludes "0" as well as "01000", and the
    // unsigned char parameter keeps std::isdigit defined for bytes above 127.
    const bool decimal =
        !name.empty() && name.size() <= 18 && name.front() != '0' &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!decimal) return "is not named by a bin size";
    const std::string group = "/resolutions/" + name;
    if (!file.is_group(group)) return "is not a group";
    const BinSize binsize = fixed_bin_size(file.attributes(group));
    if (!binsize.value) return "has no fixed bin size (" + binsize.problem + ")";
    // A group named 10000 whose attributes declare 5000 is refused, so a listed number is also the
    // bin size its attributes give.
    if (std::to_string(*binsize.value) != name)
        return "holds bins of " + std::to_string(*binsize.value) + " bp";
    return "";
}

}  // namespace

Cooler::Cooler(const std::string& address) : address_(address) {
    std::tie(path_, group_) = split_address(address);
    ++table_open_count;
    const hdf5::File file(path_);
    if (!file.is_group(group_)) {
        if (file.has(group_)) throw Error("The object " + group_ + " of " + path_ + " is not a group.");
        // A separate exception type lets callers tell an absent group from an object of another
        // kind or a damaged file.
        throw MissingGroupError("The file " + path_ + " has no group " + group_ + ".");
    }
    for (const char* table : {"chroms/name", "chroms/length", "bins/start", "indexes/chrom_offset",
                              "indexes/bin1_offset", "pixels/bin2_id", "pixels/count"}) {
        if (!file.is_dataset(member(table)))
            throw Error("The group " + group_ + " of " + path_ + " is not a Cooler contact matrix (no " +
                        table + " table).");
    }
    // Positions and bin ids converted from reals would be truncated without a word.
    for (const char* table :
         {"chroms/length", "indexes/chrom_offset", "indexes/bin1_offset", "pixels/bin2_id"}) {
        // pixels/count is not in this list: pixel values are handled as doubles, so real counts
        // are acceptable.
        if (!file.holds_integers(member(table)))
            throw Error("The " + std::string(table) + " table of " + path_ + " (" + group_ +
                        ") holds non-integer values where the Cooler format stores integers.");
    }
    info_ = file.attributes(group_);
    const BinSize binsize = fixed_bin_size(info_);
    if (!binsize.value)
        throw Error("The cooler " + group_ + " of " + path_ + " has no fixed bin size (" + binsize.problem +
                    "), which this reader needs.");
    binsize_ = *binsize.value;
    const auto mode = info_.find("storage-mode");
    // A missing storage-mode counts as symmetric-upper. With any other value a stored pixel stands
    // only for its own cell and nothing is mirrored.
    symmetric_upper_ = mode == info_.end() || mode->second == InfoValue{std::string("symmetric-upper")};
    // The order is fixed: read_chromosomes divides by binsize_, and read_bins_and_index compares
    // the bins with the chrom_offset_ loaded here.
    read_chromosomes(file);
    read_bins_and_index(file);
}

std::string Cooler::member(const std::string& name) const {
    // The root already ends in a slash, so joining it like other groups would give "//pixels".
    return group_ == "/" ? "/" + name : group_ + "/" + name;
}

void Cooler::fail_damaged(const std::string& table) const {
    throw Error("The " + table + " table of " + path_ + " (" + group_ + ") is truncated or damaged.");
}

void Cooler::read_chromosomes(const hdf5::File& file) {
    chromnames_ = file.read_strings(member("chroms/name"));
    chromsizes_ = file.read_integers(member("chroms/length"));
    chrom_offset_ = file.read_integers(member("indexes/chrom_offset"));
    if (chromsizes_.size() != chromnames_.size()) fail_damaged("chroms");
    // There is one offset per chromosome plus the end: chromosomes of 3 and 2 bins give 0, 3, 5.
    // The size test runs first and guarantees an element for front().
    if (chrom_offset_.size() != chromnames_.size() + 1 || chrom_offset_.front() != 0 ||
        !is_non_decreasing(chrom_offset_))
        fail_damaged("chrom_offset");
    for (std::size_t i = 0; i < chromnames_.size(); ++i) {
        const std::string& name = chromnames_[i];
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is found.
        if (!chrom_ids_.emplace(name, i).second)
            throw Error("The file " + path_ + " (" + group_ + ") names two chromosomes \"" + name + "\".");
        // Every region is computed from the length and the bin size, so both must give the bins stored.
        const std::int64_t length = chromsizes_[i];
        const std::int64_t bins = chrom_offset_[i + 1] - chrom_offset_[i];
        // At 100 bp a bin, 1050 bp must come with 11 bins: ten full ones and one of 50 bp.
        // Negative lengths are caught first because ceil_div does not cover them.
        if (length < 0 || ceil_div(length, binsize_) != bins)
            throw Error("The chromosome " + name + " of " + path_ + " (" + group_ + ") is " +
                        std::to_string(length) + " bp long, which at " + std::to_string(binsize_) +
                        " bp a bin does not make the " + std::to_string(bins) + " bins the file gives it.");
    }
}

void Cooler::read_bins_and_index(const hdf5::File& file) {
    const std::string starts = member("bins/start");
    // Only the number of bins is taken from this table; positions are computed from the fixed bin
    // size.
    const std::int64_t bins = file.stored_length(file.open_dataset(starts), starts);
    if (chrom_offset_.back() != bins) fail_damaged("bins");
    std::vector<std::int64_t> bin1_offset = file.read_integers(member("indexes/bin1_offset"));
    if (static_cast<std::int64_t>(bin1_offset.size()) != bins + 1 || bin1_offset.front() != 0 ||
        !is_non_decreasing(bin1_offset))
        fail_damaged("bin1_offset");
    // A row holds at most one pixel per bin; buffers are sized from these counts.
    for (std::size_t row = 0; row + 1 < bin1_offset.size(); ++row)
        if (bin1_offset[row + 1] - bin1_offset[row] > bins) fail_damaged("bin1_offset");
    // The last offset is the total number of pixels, so both columns must have that length or the
    // row spans would not match them. This has to happen before bin1_offset is moved into pixels_.
    for (const char* column : {"pixels/bin2_id", "pixels/count"}) {
        const std::string name = member(column);
        if (file.stored_length(file.open_dataset(name), name) != bin1_offset.back()) fail_damaged("pixels");
    }
    pixels_ = PixelTable(path_, member("pixels"), std::move(bin1_offset), symmetric_upper_);
    bin_columns_.clear();
    const std::vector<std::string> names = file.child_names(member("bins"));
    // chrom, start and end lead in this order when present; the remaining columns follow in the
    // order child_names returned them.
    for (const char* column : {"chrom", "start", "end"})
        if (std::find(names.begin(), names.end(), column) != names.end()) bin_columns_.emplace_back(column);
    for (const auto& name : names)
        if (std::find(bin_columns_.begin(), bin_columns_.end(), name) == bin_columns_.end())
            bin_columns_.push_back(name);
}

std::optional<double> Cooler::info_number(const std::string& key) const {
    const auto entry = info_.find(key);
    if (entry == info_.end()) return std::nullopt;
    // Integers beyond 2^53 may be rounded by the conversion. A missing key and a value that is not
    // a number both end as nullopt.
    if (const auto* integer = std::get_if<std::int64_t>(&entry->second)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&entry->second)) return *real;
    return std::nullopt;
}

bool Cooler::has_bin_column(const std::string& column) const {
    return std::find(bin_columns_.begin(), bin_columns_.end(), column) != bin_columns_.end();
}

const std::vector<double>& Cooler::bin_weights(const std::string& column) const {
    if (const auto kept = weights_.find(column); kept != weights_.end()) return kept->second;
    if (!has_bin_column(column))
        throw Error("The bins table of " + path_ + " (" + group_ + ") has no column \"" + column + "\".");
    const hdf5::File file(path_);
    std::vector<double> weights = file.read_reals(member("bins/" + column));
    // Checked before the vector is stored, so a kept column has one weight per bin and can be
    // indexed by global bin id. After a failure nothing is kept and the next call reads the file
    // again.
    if (static_cast<std::int64_t>(weights.size()) != nbins()) fail_damaged("bins/" + column);
    return weights_.emplace(column, std::move(weights)).first->second;
}

double Cooler::pixel_count_sum() const { return pixels_.count_sum(); }

BinRange Cooler::extent(const std::string& region) const {
    const RegionText text = parse_region(region);
    const auto id = chrom_ids_.find(text.chrom);
    if (id == chrom_ids_.end())
        throw Error("The region \"" + region + "\" names no chromosome of " + path_ + ".");
    const std::int64_t length = chromsizes_[id->second];
    // A region without a start begins at 0 and one without an end runs to the chromosome's end, so
    // a bare name selects the whole chromosome.
    const std::int64_t start = text.start.value_or(0);
    const std::int64_t end = text.end.value_or(length);
    if (end < start || end > length)
        throw Error("The region \"" + region + "\" reaches past the end of " + text.chrom + " (" +
                    std::to_string(length) + " bp) in " + path_ + ".");
    const std::int64_t offset = chrom_offset_[id->second];
    // The start is rounded down and the end up, so partly covered bins are included. With 100 bp
    // bins and a chromosome offset of 40, 250 to 610 gives 40 + 2 = 42 and 40 + 7 = 47, that is
    // bins 42 to 46.
    return {offset + start / binsize_, offset + ceil_div(end, binsize_)};
}

std::vector<double> Cooler::range_weights(const std::string& balance, BinRange range) const {
    if (balance.empty()) return {};
    const std::vector<double>& weights = bin_weights(balance);
    // Entry 0 belongs to range.first, so the copy is indexed like the rows or columns of the
    // result rather than by global bin id.
    return {weights.begin() + range.first, weights.begin() + range.last};
}

numeric::Matrix Cooler::fetch(const std::string& region1, const std::string& region2,
                              const std::string& balance) const {
    return fetch_block(region1, region2, balance, true);
}

numeric::Matrix Cooler::fetch_once(const std::string& region1, const std::string& region2,
                                   const std::string& balance) const {
    // With false, fetch_symmetric may take its single pass however many pixels lie right of the
    // block. For blocks that do not go there the flag changes nothing.
    return fetch_block(region1, region2, balance, false);
}

numeric::Matrix Cooler::fetch_block(const std::string& region1, const std::string& region2,
                                    const std::string& balance, bool keep_rows) const {
    const BinRange rows = extent(region1);
    const BinRange cols = extent(region2);
    const std::vector<double> row_weights = range_weights(balance, rows);
    // Both ranges must match exactly; regions that merely overlap take the general path below. The
    // row weights then serve the columns too.
    if (symmetric_upper_ && rows.first == cols.first && rows.last == cols.last)
        return fetch_symmetric(rows, row_weights, keep_rows);
    const std::vector<double> col_weights = range_weights(balance, cols);
    numeric::Matrix matrix = zero_matrix(rows.size(), cols.size());
    // One callback serves both kinds of pixel: in symmetric storage direct ones have c >= r and
    // mirrored ones r > c, so they never share a cell. The += sums pixels stored twice for a cell.
    const auto add = [&](std::int64_t r, std::int64_t c, double value) {
        matrix(r - rows.first, c - cols.first) += value;
    };
    detail::visit_block(pixels_, symmetric_upper_, rows, cols, add, add);
    if (!balance.empty()) weigh(matrix, row_weights, col_weights);
    return matrix;
}

numeric::Matrix Cooler::fetch_symmetric(BinRange bins, const std::vector<double>& weights,
                                        bool keep_rows) const {
    // Nothing is cleared here, so both routes below must take all rows through fill_rows and
    // mirror_rows before the matrix is returned.
    numeric::Matrix matrix = uninitialised_matrix(bins.size(), bins.size());
    const detail::SymmetricFill fill(matrix, bins, weights, pixels_.bin1_offset());
    // Rows whose pixels mostly lie right of the block are kept for the blocks there, which callers ask for
    // next. Others are decoded batch by batch straight into the matrix, on several threads.
    const auto& offsets = pixels_.bin1_offset();
    const std::int64_t pixels =
        offsets[static_cast<std::size_t>(bins.last)] - offsets[static_cast<std::size_t>(bins.first)];
    // A block of 100 bins has 100 * 101 / 2 = 5050 cells on or above the diagonal. If its rows
    // hold 6000 pixels, some must lie further right, and with keep_rows the strip route is chosen.
    // Rows that pixels_ already keeps take that route as well.
    const bool single_pass = !pixels_.keeps(bins.first, bins.last) &&
                             (!keep_rows || pixels <= bins.size() * (bins.size() + 1) / 2);
    detail::FilledRows filled(bins, kMirrorRows);
    const bool decoded =
        single_pass && pixels_.visit_in_parallel(bins.first, bins.last, [&](const PixelStrip& batch) {
            // The batch is filled before it is reported to `filled`, because the run of rows
            // handed back is mirrored at once and may include it.
            fill.fill_rows(batch);
            const BinRange run = filled.add(batch.first_row, batch.last_row);
            fill.mirror_rows(run.first, run.last);
        });
    if (decoded) {
        // Mirrors the rows that no call to add handed back during the visit.
        const BinRange rest = filled.rest();
        fill.mirror_rows(rest.first, rest.last);
    } else {
        // Also reached when the parallel visit returned false, so it goes over all rows again
        // instead of resuming. Mirroring waits until the last strip is in.
        pixels_.for_each_strip(bins.first, bins.last,
                               [&](const PixelStrip& strip) { fill.fill_rows(strip); });
        fill.mirror_rows(bins.first, bins.last);
    }
    return matrix;
}

numeric::Matrix Cooler::fetch_regions(const std::vector<std::string>& regions,
                                      const std::string& balance) const {
    // The matrix index of every bin of the regions; -1 for the bins between them.
    std::vector<Eigen::Index> index(static_cast<std::size_t>(nbins()), -1);
    Eigen::Index n = 0;
    BinRange rows{0, 0};
    for (const std::string& region : regions) {
        const BinRange bins = extent(region);
        // Regions that share a single bin are refused too: at 100 bp, 0-250 ends with bin 2 and
        // 250-500 starts with it. Without this, the shared bin would be renumbered and the first
        // region's matrix row would stay empty.
        if (n > 0 && bins.first < rows.last)
            throw Error("The region \"" + region + "\" of " + path_ +
                        " overlaps or comes before the one before it.");
        if (n == 0) rows.first = bins.first;
        // Numbers run on across regions: bins 3 and 4 followed by 7 and 8 get 0, 1, 2 and 3, while
        // 5 and 6 stay at -1. `rows` spans the gap as well, and `add` skips it.
        for (std::int64_t bin = bins.first; bin < bins.last; ++bin)
            index[static_cast<std::size_t>(bin)] = n++;
        rows.last = std::max(rows.last, bins.last);
    }
    numeric::Matrix matrix = zero_matrix(n, n);
    // Batches of rows write distinct rows of the matrix, so they may be added on several threads.
    const auto& offsets = pixels_.bin1_offset();
    const auto add = [&](const PixelStrip& strip) {
        for (std::int64_t r = std::max(rows.first, strip.first_row); r < std::min(rows.last, strip.last_row);
             ++r) {
            const Eigen::Index i = index[static_cast<std::size_t>(r)];
            if (i < 0) continue;
            // Indexing from the first cell of row i works because the matrix stores each row
            // contiguously.
            double* const out = &matrix(i, 0);
            // Offsets count pixels from the start of the table, while the strip's arrays start at
            // first_pixel: with first_pixel 1000, table offset 1040 is entry 40 of the strip.
            const auto last =
                static_cast<std::size_t>(offsets[static_cast<std::size_t>(r) + 1] - strip.first_pixel);
            for (auto k = static_cast<std::size_t>(offsets[static_cast<std::size_t>(r)] - strip.first_pixel);
                 k < last; ++k) {
                const Eigen::Index j = index[static_cast<std::size_t>(strip.columns[k])];
                if (j >= 0) out[j] += strip.values[k];
            }
        }
    };
    if (!pixels_.visit_in_parallel(rows.first, rows.last, add)) {
        // The failed visit may have added some batches already, and `add` accumulates, so without
        // clearing the matrix those pixels would be counted twice.
        matrix.setZero();
        pixels_.for_each_strip(rows.first, rows.last, add);
    }
    std::vector<double> weights;
    if (!balance.empty()) {
        const std::vector<double>& all = bin_weights(balance);
        weights.resize(static_cast<std::size_t>(n));
        // Gathers the weights in matrix order, leaving out the bins between regions.
        for (std::size_t bin = 0; bin < index.size(); ++bin)
            if (index[bin] >= 0) weights[static_cast<std::size_t>(index[bin])] = all[bin];
    }
    // Symmetric-upper pixels land on or above the diagonal, as the regions follow the file's order.
    if (symmetric_upper_) {
        const std::vector<double> unweighted;
        // Only the mirroring is used here, so the range is in matrix indices rather than global
        // bins. The weights are left empty because weigh() below applies them to the completed
        // matrix, once per cell.
        detail::SymmetricFill(matrix, {0, n}, unweighted, offsets).mirror_rows(0, n);
    }
    if (!balance.empty()) weigh(matrix, weights, weights);
    return matrix;
}

std::vector<Triplet> Cooler::fetch_sparse(const std::string& region1, const std::string& region2,
                                          const std::string& balance) const {
    const BinRange rows = extent(region1);
    const BinRange cols = extent(region2);
    const std::vector<double> row_weights = range_weights(balance, rows);
    const std::vector<double> col_weights = range_weights(balance, cols);
    // Kept apart because visit_block delivers them in different orders, direct pixels by row and
    // mirrored ones by column, alternating from strip to strip.
    std::vector<Triplet> direct;
    std::vector<Triplet> mirrored;
    detail::visit_block(
        pixels_, symmetric_upper_, rows, cols,
        [&](std::int64_t r, std::int64_t c, double v) {
            direct.push_back({r - rows.first, c - cols.first, v});
        },
        [&](std::int64_t r, std::int64_t c, double v) {
            mirrored.push_back({r - rows.first, c - cols.first, v});
        });
    // Mirrored pixels lie left of the diagonal, so within a row they come before the stored ones.
    std::vector<std::size_t> cursor(static_cast<std::size_t>(rows.size()) + 1, 0);
    for (const auto* part : {&mirrored, &direct})
        for (const Triplet& t : *part) ++cursor[static_cast<std::size_t>(t.row) + 1];
    // A counting sort by row: counts were stored one place up, so after summing, cursor[r] is the
    // first slot of row r. Rows with 2, 0 and 3 triplets turn 0, 2, 0, 3 into 0, 2, 2, 5.
    for (std::size_t r = 1; r < cursor.size(); ++r) cursor[r] += cursor[r - 1];
    std::vector<Triplet> triplets(direct.size() + mirrored.size());
    // Each write moves its row's cursor on by one, so triplets of a row keep the order they
    // arrived in, with mirrored ones ahead of direct ones.
    for (const auto* part : {&mirrored, &direct})
        for (const Triplet& t : *part) triplets[cursor[static_cast<std::size_t>(t.row)]++] = t;
    if (!balance.empty()) {
        for (Triplet& t : triplets)
            t.value *=
                row_weights[static_cast<std::size_t>(t.row)] * col_weights[static_cast<std::size_t>(t.col)];
    }
    return triplets;
}

std::vector<std::int64_t> list_resolutions(const std::string& path) {
    ++table_open_count;
    const hdf5::File file(path);
    if (!file.is_group("/resolutions"))
        throw Error("The file " + path +
                    " has no resolutions group, so it is not a multi-resolution Cooler file.");
    std::vector<std::int64_t> resolutions;
    std::string skipped;
    for (const auto& name : file.child_names("/resolutions")) {
        // A group that cannot be listed does not stop the others; the collected reasons are shown
        // only when no resolution is left.
        const std::string problem = resolution_problem(file, name);
        if (problem.empty())
            resolutions.push_back(std::stoll(name));
        else
            skipped += (skipped.empty() ? ": the group \"" : "; the group \"") + name + "\" " + problem;
    }
    if (resolutions.empty())
        throw Error("The file " + path + " holds no resolution this reader can open" + skipped + ".");
    // Sorted as numbers; as text, 10000 would come before 5000.
    std::sort(resolutions.begin(), resolutions.end());
    return resolutions;
}

std::int64_t table_opens() { return table_open_count; }

}  // namespace cooler
