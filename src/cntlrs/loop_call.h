#pragma once
// "Call Loop" on the last reconstructed map without any window: the loop caller's steps from the matrix to
// the loop entries, the loop list file they are written to, and the model's loop list they replace.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/numeric/matrix.h"
#include "utilities/crestova_api.h"
#include "utilities/library/sv_assembly.h"

class AbsModel;

namespace loop_call {

// A loop list that cannot be written; the message names the file and the reason.
class LoopListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Request {
    numeric::Matrix matrix;  // the reconstructed map, contacts between the segments already scaled
    std::int64_t res = 0;    // bin size in base pairs
    int re_len = 0;          // rows of the reconstructed map
    std::vector<library::GenomeBin> map_bin_indices;  // row -> reference bin
    std::vector<int> chains;                          // row -> segment
    std::shared_ptr<const classifier::Classifier> classifier;
    std::int64_t max_dist = 3'000'000;
    double fc_cutoff = 1.5;
    double prob_cutoff = 0.95;
    bool perform_pooling = true;
};

// status 0 with the loops in file order, −1 when the map has fewer than 20 rows, −2 when it has no expected
// profile. progress hears of every candidate window and may cancel (crestova_api::Cancelled).
struct Result {
    int status = 0;
    std::vector<crestova_api::LoopEntry> loops;
};
Result call_loops(const Request& request, const crestova_api::Progress& progress = {});

// HOME_DIR joined with the name; an absolute name is kept.
std::filesystem::path output_path(const std::string& output_name);

// Creates or overwrites the file, one tab-separated line of eight fields per loop.
void write_loop_list(const std::filesystem::path& path, const std::vector<crestova_api::LoopEntry>& loops);

// The model's loops become the called ones (x = start 1, y = start 2).
void replace_model_loops(AbsModel& model, const std::vector<crestova_api::LoopEntry>& loops,
                         std::int64_t res);

}  // namespace loop_call
