/*
 * Finds SVs in a region of a contact map by sliding a square window over it and letting neural
 * networks score the windows. call_sv works through the region in bands of rows that bound the
 * memory used: fetch_band loads a band, score_band cuts it into blocks of normalised windows, and
 * score_windows smooths them, runs the networks and adds records to a shared list. Only after the
 * last band does cluster_sv thin out neighbouring records and output_sv_list append them to a
 * file. Positions are bin indices until score_windows multiplies them by the bin size.
 */
#include "utilities/corvex_api.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <tuple>

#include "platform/numeric/dbscan.h"
#include "platform/numeric/gaussian_filter.h"
#include "platform/numeric/isotonic_regression.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"
#include "utilities/library/sv_vote.h"

namespace corvex_api {

namespace {

constexpr std::int64_t kWindowsPerBlock = 8192;        // bounds the memory of one block of windows
constexpr std::int64_t kBandValues = 4 * 1024 * 1024;  // bounds the memory of one fetched band
constexpr std::int64_t kDiagonalRowsPerFetch = 2048;

std::int64_t chrom_length(const cooler::Cooler& clr, const std::string& chrom) {
    const std::vector<std::string>& names = clr.chromnames();
    const auto found = std::find(names.begin(), names.end(), chrom);
    if (found == names.end()) throw Error("The file " + clr.address() + " has no chromosome " + chrom + ".");
    // Names and sizes are parallel lists, so the index of the name also finds its length.
    return clr.chromsizes()[static_cast<std::size_t>(found - names.begin())];
}

// The bins of a span whose window fits in a chromosome of n bins.
BinSpan window_centres(BinSpan bins, std::int64_t n) {
    // A centre needs kHalfWidth bins on both sides, so the last usable one is n - kHalfWidth - 1
    // and the end stays exclusive. A chromosome too short for a window gives an end at or before
    // the start, which callers must treat as empty.
    return {std::max<std::int64_t>(bins.first, kHalfWidth), std::min(bins.last, n - kHalfWidth)};
}

std::int64_t chrom_bins(const cooler::Cooler& clr, const std::string& chrom) {
    return clr.extent(chrom).size();
}

// The networks cached for the address; throws when none could be built.
const std::vector<std::shared_ptr<nn::SvNetwork>>& networks_for(const cooler::Cooler& clr,
                                                                const std::string& uri) {
    // This only looks in the cache; load_cnn_model has to run for the same uri beforehand.
    const auto networks = library::CNN_MODELS.find(uri);
    if (networks == library::CNN_MODELS.end()) {
        throw NoNetwork("No SV network was found for " + uri + " in " + library::cnn_model_folder(clr) + ".");
    }
    return networks->second;
}

}  // namespace

std::string bin_region(const cooler::Cooler& clr, const std::string& chrom, std::int64_t first,
                       std::int64_t last) {
    // The end is cut at the chromosome length because the last bin may be shorter than the others:
    // with bins of 10,000 and a length of 25,000, bins 0 to 3 give 0-25000.
    return chrom + ":" + std::to_string(first * clr.binsize()) + "-" +
           std::to_string(std::min(last * clr.binsize(), chrom_length(clr, chrom)));
}

void score_windows(const SubMatrices& subs, const Networks& networks, double cutoff, const std::string& chr1,
                   const std::string& chr2, std::int64_t binsize, std::vector<SvRecord>& records) {
    const Tensors tensors = arr_to_tensor(subs.windows);
    const Prediction prediction = predict_core(tensors.values, networks);
    // arr_to_tensor drops flat windows, so row k of the prediction belongs to window
    // tensors.windows[k]. If window 1 of three is flat, k = 1 stands for window 2.
    for (std::size_t k = 0; k < tensors.windows.size(); ++k) {
        const auto p = prediction.probabilities.row(static_cast<Eigen::Index>(k));
        // One network's vote is enough, but the probability averaged over all networks must exceed
        // the cutoff too.
        if (prediction.votes[k] == 0 || !(p.maxCoeff() > cutoff)) continue;
        const std::size_t w = tensors.windows[k];
        const auto [i, j] = subs.bins[w];
        // The last field is the window's middle value before smoothing, already divided by the
        // window's maximum; ranks_before uses it to break ties.
        records.push_back(fold_to_upper_triangle({chr1,
                                                  i * binsize,
                                                  chr2,
                                                  j * binsize,
                                                  {p(0), p(1), p(2), p(3)},
                                                  subs.windows(static_cast<Eigen::Index>(w), kWindowValues / 2)}));
    }
}

void score_band(const ContactBand& band, const std::vector<double>* expected, const CallRegion& region,
                const NetworkSource& networks, double cutoff, const std::string& chr1,
                const std::string& chr2, std::int64_t binsize, std::vector<SvRecord>& records,
                const std::function<void(std::int64_t)>& scored) {
    // With 1,000 columns a block has 8192 / 1000 = 8 rows. A band wider than 8,192 columns still
    // advances by one row, so the loop always ends.
    const std::int64_t rows_per_block =
        std::max<std::int64_t>(1, kWindowsPerBlock / std::max<std::int64_t>(1, band.cols.size()));
    for (std::int64_t first = band.rows.first; first < band.rows.last; first += rows_per_block) {
        const BinSpan rows{first, std::min(first + rows_per_block, band.rows.last)};
        const SubMatrices subs = extract_sub_matrices(band, rows, band.cols, expected, &region);
        // The networks are asked for only when a block has windows to score, so a source that
        // throws, as call_sv's can, does not fail a region without any.
        if (!subs.bins.empty()) score_windows(subs, networks(), cutoff, chr1, chr2, binsize, records);
        // Windows that were skipped count too, so the reported blocks add up to the whole band.
        if (scored) scored(rows.size() * band.cols.size());
    }
}

SvRecord fold_to_upper_triangle(SvRecord record) {
    // Only pairs within one chromosome have a mirror image. Positions 500,000 and 200,000 swap
    // places, and the two mixed orientations swap with them because each side now comes in the
    // other's place.
    if (record.chr1 != record.chr2 || record.pos1 <= record.pos2) return record;
    std::swap(record.pos1, record.pos2);
    std::swap(record.probabilities[1], record.probabilities[2]);  // "+-" and "-+"
    return record;
}

bool ranks_before(const SvRecord& a, const SvRecord& b) {
    const auto key = [](const SvRecord& r) {
        const auto& p = r.probabilities;
        return std::make_tuple(*std::max_element(p.begin(), p.end()), p[0] + p[1] + p[2] + p[3], r.centre,
                               r.pos1, r.pos2);
    };
    // The comparison is reversed so that sorting puts the strongest record first. Equal best
    // probabilities are decided by their sum, then the centre value, then the positions, which
    // keeps the order repeatable.
    return key(a) > key(b);
}

std::shared_ptr<nn::SvNetwork> create_cnn(const std::string& path) { return nn::SvNetwork::load(path); }

std::vector<double> calculate_distance_average(const cooler::Cooler& clr, const std::string& chrom,
                                               const std::string& balance) {
    // Turns the empty result into an error for callers that cannot go on without expected values.
    std::vector<double> expected = distance_average_if_any(clr, chrom, balance);
    if (expected.empty()) {
        throw Error("The contact map of " + chrom + " in " + clr.address() +
                    " has no positive expected contact.");
    }
    return expected;
}

std::vector<double> distance_average_if_any(const cooler::Cooler& clr, const std::string& chrom,
                                            const std::string& balance) {
    const cooler::BinRange extent = clr.extent(chrom);
    const std::int64_t n = extent.size();
    // Unbalanced files are common; their raw counts still have empty (unmappable) bins to leave out.
    const bool valid_by_contacts = balance.empty() && !clr.has_bin_column("weight");
    std::vector<char> valid(static_cast<std::size_t>(n), 0);
    if (!valid_by_contacts) {
        // The weights are indexed by bin of the whole file, hence the offset by extent.first. Raw
        // counts of a file with a "weight" column are filtered by it as well.
        const std::vector<double>& weights = clr.bin_weights(balance == "sweight" ? "sweight" : "weight");
        for (std::int64_t i = 0; i < n; ++i) {
            const double w = weights[static_cast<std::size_t>(extent.first + i)];
            valid[static_cast<std::size_t>(i)] = std::isfinite(w) && w > 0;
        }
    }
    std::vector<double> sums(kMaxDistance + 1, 0.0);
    for (std::int64_t first = 0; first < n; first += kDiagonalRowsPerFetch) {
        const std::int64_t last = std::min(first + kDiagonalRowsPerFetch, n);
        // The columns reach kMaxDistance bins beyond the block's rows, so a pair that spans two
        // blocks is still found, in the block that holds its row.
        const auto pixels =
            clr.fetch_sparse(bin_region(clr, chrom, first, last),
                             bin_region(clr, chrom, first, std::min(last + kMaxDistance, n)), balance);
        for (const cooler::Triplet& p : pixels) {
            // Pixel positions are relative to the fetched rectangle. Pairs with a negative
            // distance are mirror images and would be added twice.
            const std::int64_t i = first + p.row, j = first + p.col, d = j - i;
            if (d < 0 || d > kMaxDistance) continue;
            const auto bin_i = static_cast<std::size_t>(i), bin_j = static_cast<std::size_t>(j);
            if (valid_by_contacts) {
                // A stored pixel makes both its bins valid, so it always counts.
                valid[bin_i] = valid[bin_j] = 1;
            } else if (!valid[bin_i] || !valid[bin_j]) {
                continue;
            }
            sums[static_cast<std::size_t>(d)] += p.value;
        }
    }
    // Counts every pair of valid bins, also those without contacts, so empty cells lower the mean.
    // Five valid bins in a row have three pairs at distance 2. This must follow the fetch loop,
    // which may still be marking bins as valid.
    std::vector<std::int64_t> pairs(kMaxDistance + 1, 0);
    for (std::int64_t d = 0; d <= kMaxDistance; ++d) {
        for (std::int64_t i = 0; i + d < n; ++i) {
            pairs[static_cast<std::size_t>(d)] +=
                valid[static_cast<std::size_t>(i)] && valid[static_cast<std::size_t>(i + d)];
        }
    }
    std::vector<double> distances, means;
    double previous = 0.0;
    for (int d = 0; d <= kMaxDistance; ++d) {
        const auto count = pairs[static_cast<std::size_t>(d)];
        const double mean = count > 0 ? sums[static_cast<std::size_t>(d)] / static_cast<double>(count) : 0.0;
        // A distance with ten pairs or fewer, or with a zero mean, repeats the last accepted mean.
        // Means of 8 from 50 pairs, 9 from 7 and 5 from 40 become 8, 8 and 5. Distances before the
        // first accepted mean are left out.
        previous = count > 10 && mean > 0 ? mean : previous;
        if (previous > 0) {
            distances.push_back(d);
            means.push_back(previous);
        }
    }
    if (distances.empty()) return {};
    std::vector<double> all(kMaxDistance + 1);
    for (int d = 0; d <= kMaxDistance; ++d) all[static_cast<std::size_t>(d)] = d;
    // The fit uses the kept distances but is evaluated at all of them, so the result can be
    // indexed by distance from 0 to kMaxDistance.
    return numeric::isotonic_regression(distances, means, all);
}

void distance_normalize_core(Eigen::Ref<numeric::Matrix> window, std::int64_t i, std::int64_t j,
                             const std::vector<double>& expected) {
    // i and j are the bins of the window's top-left corner. The test covers the cell farthest from
    // the diagonal, for which expected must have an entry; a window beyond that keeps its values.
    if (std::abs(i - j) + 2 * kHalfWidth > kMaxDistance) return;
    for (int u = 0; u < kWindowSide; ++u) {
        for (int v = 0; v < kWindowSide; ++v) {
            // With i = 100 and j = 130, cell (2, 0) pairs bins 102 and 130 and is divided by
            // expected[28].
            window(u, v) /= expected[static_cast<std::size_t>(std::abs((i + u) - (j + v)))];
        }
    }
}

ContactBand fetch_band(const cooler::Cooler& clr, const std::string& chr1, BinSpan rows,
                       const std::string& chr2, BinSpan cols, const std::string& balance) {
    // The centres are cut to the chromosomes before the margins are added, so the regions fetched
    // below cannot run past either end.
    ContactBand band{
        window_centres(rows, chrom_bins(clr, chr1)), window_centres(cols, chrom_bins(clr, chr2)), {}, {}, {}};
    if (band.rows.size() <= 0 || band.cols.size() <= 0) return band;
    const std::string region1 =
        bin_region(clr, chr1, band.rows.first - kHalfWidth, band.rows.last + kHalfWidth);
    const std::string region2 =
        bin_region(clr, chr2, band.cols.first - kHalfWidth, band.cols.last + kHalfWidth);
    band.raw = clr.fetch(region1, region2);
    // The raw counts decide whether a window has enough stored pixels, while the balanced ones
    // supply its values. Without a balance column both are the same.
    band.balanced = balance.empty() ? band.raw : clr.fetch(region1, region2, balance);
    auto& sums = band.stored_before;
    sums.setZero(band.raw.rows() + 1, band.raw.cols() + 1);
    for (Eigen::Index r = 0; r < band.raw.rows(); ++r) {
        for (Eigen::Index c = 0; c < band.raw.cols(); ++c) {
            // Each entry counts the non-zero raw cells above and to the left of it; the extra
            // first row and column stay zero. Rows (3, 0) and (1, 2) give 3 in the last corner.
            sums(r + 1, c + 1) =
                sums(r, c + 1) + sums(r + 1, c) - sums(r, c) + (band.raw(r, c) != 0.0 ? 1 : 0);
        }
    }
    return band;
}

SubMatrices extract_sub_matrices(const ContactBand& band, BinSpan rows, BinSpan cols,
                                 const std::vector<double>* expected, const CallRegion* region) {
    // The caller may ask for more than was loaded; indices outside the band would read past its
    // matrices.
    rows = {std::max(rows.first, band.rows.first), std::min(rows.last, band.rows.last)};
    cols = {std::max(cols.first, band.cols.first), std::min(cols.last, band.cols.last)};
    SubMatrices out;
    out.windows.resize(std::max<std::int64_t>(0, rows.size()) * std::max<std::int64_t>(0, cols.size()),
                       kWindowValues);
    const auto& sums = band.stored_before;
    const auto stored = [&](Eigen::Index r, Eigen::Index c) {
        // Four lookups give the number of non-zero cells in the window, whatever its size.
        return sums(r + kWindowSide, c + kWindowSide) - sums(r, c + kWindowSide) - sums(r + kWindowSide, c) +
               sums(r, c);
    };
    numeric::Matrix window(kWindowSide, kWindowSide);
    for (std::int64_t i = rows.first; i < rows.last; ++i) {
        for (std::int64_t j = cols.first; j < cols.last; ++j) {
            // Top-left corner of the window in the band.
            const Eigen::Index r = i - band.rows.first, c = j - band.cols.first;
            // These tests need no window values, so they run before the copy below.
            if ((region && region->skips(i, j)) || stored(r, c) < kMinStoredPixels) continue;
            // One NaN would spread through the sum, the maximum and the smoothing that follows, so
            // missing values count as zero.
            window = band.balanced.block(r, c, kWindowSide, kWindowSide).unaryExpr([](double x) {
                return std::isnan(x) ? 0.0 : x;
            });
            // A window without positive content has no maximum to divide by.
            if (!(window.sum() > 0)) continue;
            // The corner lies kHalfWidth bins before the centre. Expected values are divided out
            // first so that the largest cell is 1 after the next step.
            if (expected) distance_normalize_core(window, i - kHalfWidth, j - kHalfWidth, *expected);
            window /= window.maxCoeff();
            // The number of bins so far is the next free row, so the row must be written before
            // its bin is added.
            out.windows.row(static_cast<Eigen::Index>(out.bins.size())) =
                Eigen::Map<const Eigen::RowVectorXd>(window.data(), kWindowValues);
            out.bins.emplace_back(i, j);
        }
    }
    // The matrix was sized for every window of the block; this keeps only the filled rows, in step
    // with bins.
    out.windows.conservativeResize(static_cast<Eigen::Index>(out.bins.size()), kWindowValues);
    return out;
}

Tensors arr_to_tensor(const numeric::Matrix& windows) {
    Tensors out;
    out.values.resize(windows.rows(), kWindowValues);
    numeric::GaussianFilter smooth(1.0, 4.0);
    numeric::Matrix image(kWindowSide, kWindowSide);
    for (Eigen::Index k = 0; k < windows.rows(); ++k) {
        // Reading a row as one run of memory relies on numeric::Matrix being stored row by row.
        image = Eigen::Map<const numeric::Matrix>(windows.row(k).data(), kWindowSide, kWindowSide);
        smooth.apply(image, image);
        const double low = image.minCoeff(), high = image.maxCoeff();
        // A flat image would lead to a division by zero below, so it is dropped and gets no entry
        // in windows.
        if (!(high > low)) continue;
        const auto row = static_cast<Eigen::Index>(out.windows.size());
        // Stretches the image to 0 to 1: with a low of 0.2 and a high of 1.0, a cell of 0.6
        // becomes 0.5.
        out.values.row(row) = Eigen::Map<const Eigen::RowVectorXd>(image.data(), kWindowValues)
                                  .unaryExpr([&](double x) { return (x - low) / (high - low); })
                                  .cast<float>();
        out.windows.push_back(static_cast<std::size_t>(k));
    }
    out.values.conservativeResize(static_cast<Eigen::Index>(out.windows.size()), kWindowValues);
    return out;
}

Prediction predict_core(const nn::FloatMatrix& inputs,
                        const std::vector<std::shared_ptr<nn::SvNetwork>>& networks) {
    Prediction out{std::vector<int>(static_cast<std::size_t>(inputs.rows()), 0),
                   numeric::Matrix::Zero(inputs.rows(), 4)};
    for (const auto& network : networks) {
        const nn::FloatMatrix p = network->predict(inputs);
        for (Eigen::Index k = 0; k < p.rows(); ++k) {
            // A network votes for a window when the best of its first four outputs is high and
            // both of its last two are low.
            const bool vote =
                p.row(k).head(4).maxCoeff() > library::kVoteHigh && p.row(k).tail(2).maxCoeff() < library::kVoteLow;
            out.votes[static_cast<std::size_t>(k)] += vote;
        }
        out.probabilities += p.leftCols(4).cast<double>();
    }
    // Without networks there are no votes and the probabilities stay zero, so no window is
    // reported.
    if (!networks.empty()) out.probabilities /= static_cast<double>(networks.size());
    return out;
}

std::vector<SvRecord> cluster_sv(std::vector<SvRecord> records, double radius) {
    // The order decides which record of a cluster survives, so it has to be set before the loop
    // below.
    std::sort(records.begin(), records.end(), ranks_before);
    if (records.size() < 2) return records;
    numeric::Matrix keys(static_cast<Eigen::Index>(records.size()), 2);
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The chromosomes are not part of the key, so the records must all come from one pair of
        // chromosomes.
        keys.row(static_cast<Eigen::Index>(k)) << static_cast<double>(records[k].pos1),
            static_cast<double>(records[k].pos2);
    }
    const std::vector<int> labels = numeric::dbscan(keys, radius, 2).labels;
    std::set<int> used_clusters;
    std::vector<SvRecord> survivors;
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Keys are unique, so a noise record is never used before its turn; a cluster is used once.
        if (labels[k] >= 0 && !used_clusters.insert(labels[k]).second) continue;
        survivors.push_back(std::move(records[k]));
    }
    return survivors;
}

std::string sv_type(const std::string& chr1, const std::string& chr2, const std::string& orientation) {
    // Different chromosomes decide first, whatever the orientation; within one chromosome "++" and
    // "--" both end up as inversions.
    return chr1 != chr2          ? "translocation"
           : orientation == "+-" ? "deletion"
           : orientation == "-+" ? "duplication"
                                 : "inversion";
}

std::string sv_list_line(const SvRecord& r, const std::string& orientation) {
    return r.chr1 + "\t" + r.chr2 + "\t" + orientation + "\t" + std::to_string(r.pos1) + "\t" +
           std::to_string(r.pos2) + "\t" + sv_type(r.chr1, r.chr2, orientation) + "\n";
}

std::string output_sv_list(const std::vector<SvRecord>& records, const std::string& path) {
    std::string report =
        "Found " + std::to_string(records.size()) + (records.size() > 1 ? " SVs" : " SV") + ":\n";
    // Opening for append keeps the lines of earlier calls, and creates the file even when there is
    // nothing to list.
    std::ofstream file(path, std::ios::app);
    if (!file) throw Error("The SV list " + path + " cannot be opened for writing.");
    for (const SvRecord& r : records) {
        for (std::size_t k = 0; k < 4; ++k) {
            // A record gives one line for each orientation above kLineProbability, so it may
            // appear several times or not at all.
            if (!(r.probabilities[k] > kLineProbability)) continue;
            const std::string line = sv_list_line(r, kOrientations[k]);
            file << line;
            report += line;
        }
    }
    // Flushing first brings out write errors that would otherwise stay hidden in the buffer until
    // the file closes.
    file.flush();
    if (!file) throw Error("The SV list " + path + " could not be written.");
    return report;
}

std::string call_sv(const std::string& cool_uri, const std::string& chr1, std::int64_t start1,
                    std::int64_t end1, const std::string& chr2, std::int64_t start2, std::int64_t end2,
                    const std::string& bal_type, double cutoff, const std::string& output) {
    return call_sv(cool_uri, chr1, start1, end1, chr2, start2, end2, bal_type, cutoff, output, Progress());
}

std::string call_sv(const std::string& cool_uri, const std::string& chr1, std::int64_t start1,
                    std::int64_t end1, const std::string& chr2, std::int64_t start2, std::int64_t end2,
                    const std::string& bal_type, double cutoff, const std::string& output,
                    const Progress& progress) {
    return call_sv(SvCallRequest{cool_uri, chr1, start1, end1, chr2, start2, end2,
                                 library::balance_of_window_text(bal_type), cutoff, output},
                   progress);
}

std::string call_sv(const SvCallRequest& request, const Progress& progress) {
    // The names bind by position, so they must follow the field order of SvCallRequest.
    const auto& [cool_uri, chr1, start1, end1, chr2, start2, end2, bal, cutoff, output] = request;
    const std::string balance = library::column(bal);
    const cooler::Cooler clr(cool_uri);
    // A missing weight column fails every call, not only those whose region has windows to score.
    if (!balance.empty()) clr.bin_weights(balance);
    // Networks are loaded once for each address and then reused from the cache by later calls.
    if (!library::CNN_MODELS.contains(cool_uri)) library::load_cnn_model(clr, cool_uri);
    std::vector<double> expected;
    // Between two chromosomes there is no distance to normalise by, so expected stays empty and is
    // passed on as a null pointer.
    if (chr1 == chr2) expected = calculate_distance_average(clr, chr1, balance);

    const std::int64_t binsize = clr.binsize();
    // The bin holding the end position is included: with bins of 10,000, 100,000 to 250,000 gives
    // bins 10 to 25.
    const BinSpan rows = window_centres({start1 / binsize, end1 / binsize + 1}, chrom_bins(clr, chr1));
    const BinSpan cols = window_centres({start2 / binsize, end2 / binsize + 1}, chrom_bins(clr, chr2));
    const CallRegion region{rows, cols, chr1 == chr2};
    const std::int64_t cols_with_margins = std::max<std::int64_t>(1, cols.size() + 2 * kHalfWidth);
    // The margins are part of what is fetched, so they are taken off the rows: with 4,096 columns
    // including margins, 1,024 rows including margins fit. A very wide region still gets one row
    // per band.
    const std::int64_t rows_per_band =
        std::max<std::int64_t>(1, kBandValues / cols_with_margins - 2 * kHalfWidth);
    const std::int64_t total =
        std::max<std::int64_t>(0, rows.size()) * std::max<std::int64_t>(0, cols.size());
    std::int64_t scored = 0;
    const auto report = [&](std::int64_t block) {
        scored += block;
        // Throwing here leaves the loop before anything is written, so a cancelled call adds
        // nothing to the list.
        if (progress && !progress(scored, total)) throw Cancelled("The SV call was cancelled.");
    };
    // Gives the caller the total, and a chance to cancel, before the first band is fetched.
    report(0);
    std::vector<SvRecord> records;
    for (std::int64_t band_first = rows.first; band_first < rows.last && cols.size() > 0;
         band_first += rows_per_band) {
        // Neighbouring bands share no centres, but fetch_band adds margins that overlap, so
        // windows at a seam are complete and scored once.
        const ContactBand band = fetch_band(
            clr, chr1, {band_first, std::min(band_first + rows_per_band, rows.last)}, chr2, cols, balance);
        score_band(
            band, expected.empty() ? nullptr : &expected, region,
            [&]() -> const Networks& { return networks_for(clr, cool_uri); }, cutoff, chr1, chr2, binsize,
            records, report);
    }
    // Clustering waits for all bands because one SV may have left records on both sides of a seam.
    // The radius is scaled by the bin size since positions are in bases by now.
    return output_sv_list(cluster_sv(std::move(records), kMergeRadiusBins * static_cast<double>(binsize)),
                          library::HOME_DIR() + "/" + output);
}

}  // namespace corvex_api
