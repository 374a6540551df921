/*
 * Finds loops in a contact matrix held in memory and delivers them to a file or a model.
 * call_loops is a chain in which distance averages select candidates, candidates get feature
 * windows, and the classifier's predictions on those windows become loop entries. The other
 * functions take such entries and do not depend on each other.
 */
#include "cntlrs/loop_call.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "models/abs_model.h"
#include "platform/classifier/classifier.h"
#include "utilities/library/settings.h"

namespace loop_call {
namespace {

constexpr int min_rows = 20;
constexpr int min_cluster_count = 2;

}  // namespace

Result call_loops(const Request& request, const crestova_api::Progress& progress) {
    // The bin size is a divisor below, so zero has to be refused before that point.
    if (request.res <= 0) throw crestova_api::Error("The bin size of a loop call must be positive.");
    if (request.re_len < min_rows) return {-1, {}};
    const numeric::Matrix& big = request.matrix;
    // Turns the largest distance into bins and caps it at the row count. The default 3,000,000 at
    // a bin size of 10,000 gives 300 bins, or 200 on a map of 200 rows.
    const int upper =
        static_cast<int>(std::min<std::int64_t>(request.max_dist / request.res, request.re_len));
    const auto expected = crestova_api::calculate_distance_average(big);
    if (!expected) return {-2, {}};
    const crestova_api::Candidates candidates =
        crestova_api::get_candidates(big, *expected, upper, request.fc_cutoff);
    // Inverts a feature count of (2w + 1) squared: 121 features have the root 11, which gives w =
    // 5. The window size thus follows the classifier in use.
    const int w = static_cast<int>((std::sqrt(request.classifier->num_features()) - 1) / 2);
    const crestova_api::Windows windows = crestova_api::get_window(big, *expected, candidates, w, progress);
    return {0, crestova_api::predict_loops(big, windows.features, windows.candidates, *request.classifier,
                                           request.res, request.prob_cutoff, request.perform_pooling,
                                           min_cluster_count, request.map_bin_indices, request.chains)};
}

std::filesystem::path output_path(const std::string& output_name) {
    return std::filesystem::path(library::HOME_DIR()) / output_name;
}

void write_loop_list(const std::filesystem::path& path, const std::vector<crestova_api::LoopEntry>& loops) {
    std::ofstream out(path, std::ios::trunc);
    for (const crestova_api::LoopEntry& l : loops)
        out << l.chrom1 << '\t' << l.start1 << '\t' << l.end1 << '\t' << l.chrom2 << '\t' << l.start2 << '\t'
            << l.end2 << '\t' << l.distance << '\t' << l.label << '\n';
    // Closing flushes the buffered lines, so a disk that fills up late still shows in the state
    // tested next.
    out.close();
    if (!out)
        throw LoopListError("The loop list " + path.string() + " cannot be written: " + std::strerror(errno) +
                            ".");
}

void replace_model_loops(AbsModel& model, const std::vector<crestova_api::LoopEntry>& loops,
                         std::int64_t res) {
    // Clearing first keeps loops of an earlier call from mixing with these; an empty list leaves
    // the model with none.
    model.remove_all_loops();
    for (const crestova_api::LoopEntry& l : loops)
        model.add_loop(static_cast<double>(l.start1), static_cast<double>(l.start2), l.chrom1, l.chrom2, res);
}

}  // namespace loop_call
