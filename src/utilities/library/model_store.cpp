/*
 * Matches a file to trained weights by sequencing depth and loads them. Both routes start from
 * estimate_total_contacts: the network route scales the total by bin count and picks a band
 * folder, while the classifier route scales it by genome length and bin size and picks the nearest
 * listed depth. load_cnn_model and load_crestova_model write to the shared caches, under the
 * caller's clr_uri and the file's own address respectively; the other functions only compute or
 * return values.
 */
#include "utilities/library/model_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <stdexcept>

#include "platform/classifier/classifier.h"
#include "platform/nn/sv_network.h"
#include "utilities/corvex_api.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/settings.h"

namespace library {

namespace {

namespace fs = std::filesystem;

constexpr double kCnnGenomeBins = 303104;  // 3,031,042,417 bp in 10 kb bins, rounded down
constexpr double kGenomeLength = 3031042417.0;
constexpr double kIntraFraction = 0.73256754;
constexpr const char* kWeightPrefix = "CNN-weights.";
constexpr const char* kWeightSuffix = ".h5";

bool is_weight_file(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    const std::string prefix = kWeightPrefix, suffix = kWeightSuffix;
    // The length test keeps prefix and suffix from sharing the dot: "CNN-weights.h5" passes both
    // text tests but has 14 characters where 15 are needed.
    return entry.is_regular_file() && name.size() >= prefix.size() + suffix.size() &&
           name.starts_with(prefix) && name.ends_with(suffix);
}

// Ascending order matters, because a tie in find_the_closest_value goes to the earlier entry. Each
// value also becomes part of a model file name through depth_text, so an added depth needs a model
// file of that name.
const std::vector<double>& classifier_depths() {
    static const std::vector<double> depths = {5e6,   10e6,  30e6,  50e6,  100e6, 150e6, 200e6, 250e6, 300e6,
                                               350e6, 400e6, 450e6, 500e6, 550e6, 600e6, 650e6, 700e6, 750e6,
                                               800e6, 850e6, 900e6, 1e9,   1.2e9, 1.4e9, 1.6e9, 1.8e9, 2e9};
    return depths;
}

std::string depth_text(double depth) {
    char text[32];
    if (depth >= 1e9) {
        // %g drops trailing zeros, so 1e9 gives "1billion" and 1.2e9 gives "1.2billion"; two
        // significant digits are enough for the listed depths.
        std::snprintf(text, sizeof text, "%.2gbillion", depth / 1e9);
    } else {
        std::snprintf(text, sizeof text, "%lldmillion", static_cast<long long>(depth / 1e6));
    }
    return text;
}

}  // namespace

// Twice the reference number of bins halves the depth: 606,208 bins with 400 million contacts
// count as 200 million, which cnn_depth_band places in "100M-200M".
double cnn_sequencing_depth(std::int64_t nbins, double total_contacts) {
    return kCnnGenomeBins / static_cast<double>(nbins) * total_contacts;
}

// The outer bands are open-ended: 2 billion still gives "300M-800M" and 1 million still gives
// "5M-10M", so a depth outside the named limits gets a folder too.
std::string cnn_depth_band(double depth) {
    if (depth > 300e6) return "300M-800M";
    if (depth > 200e6) return "200M-300M";
    if (depth > 100e6) return "100M-200M";
    if (depth > 50e6) return "50M-100M";
    if (depth > 10e6) return "10M-50M";
    return "5M-10M";
}

std::string cnn_model_folder(const cooler::Cooler& clr) { return cnn_model_folder(clr, MODEL_FOLDER()); }

std::string cnn_model_folder(const cooler::Cooler& clr, const std::string& models) {
    const double depth = cnn_sequencing_depth(clr.nbins(), estimate_total_contacts(clr));
    return models + "/corvex/" + cnn_depth_band(depth);
}

std::vector<std::shared_ptr<nn::SvNetwork>> load_cnn_networks(const std::string& band_folder) {
    const fs::path folder = band_folder;
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing, which lets
    // the caller treat it as having no networks.
    if (!fs::is_directory(folder, ec)) return {};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (is_weight_file(entry)) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the order of the networks
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<nn::SvNetwork>> networks;
    for (const fs::path& file : files) networks.push_back(corvex_api::create_cnn(file.string()));
    return networks;
}

void load_cnn_model(const cooler::Cooler& clr, const std::string& clr_uri) {
    auto networks = load_cnn_networks(cnn_model_folder(clr));
    // When nothing was loaded, an entry already held under clr_uri stays as it was.
    if (!networks.empty()) CNN_MODELS[clr_uri] = std::move(networks);
}

double find_the_closest_value(const std::vector<double>& values, double value) {
    if (values.empty()) throw std::invalid_argument("There is no value to choose from.");
    double closest = values.front();
    for (const double v : values) {
        // The strict comparison keeps the earlier value on a tie: 7.5 million lies equally far
        // from 5 and 10 million and gives 5 million.
        if (std::abs(v - value) < std::abs(closest - value)) closest = v;
    }
    return closest;
}

double crestova_intra_depth(std::int64_t binsize, std::int64_t m_res, double genome_size,
                            double total_contacts) {
    double depth = kGenomeLength / genome_size * total_contacts;
    // Bins wider than the model's raise the depth in proportion: a 50 kb file used with the 25 kb
    // model counts double. With equal bin sizes, a genome of the reference length and 1 billion
    // contacts, the result is about 732.6 million, which crestova_model_name rounds to
    // "750million".
    depth = static_cast<double>(binsize) / static_cast<double>(m_res) * depth;
    return depth * kIntraFraction;
}

std::string crestova_model_name(std::int64_t m_res, double intra_depth) {
    const double depth = find_the_closest_value(classifier_depths(), intra_depth);
    return "high-confidence." + depth_text(depth) + "." + std::to_string(m_res / 1000) + "kb." +
           (m_res == 25000 ? "w5" : "w6") + ".json";
}

std::string crestova_model_path(const cooler::Cooler& clr) {
    // Bin sizes outside the three model resolutions are mapped to the nearest one, so 1 kb uses 5
    // kb and 1 Mb uses 25 kb.
    const auto m_res = static_cast<std::int64_t>(
        find_the_closest_value({5000, 10000, 25000}, static_cast<double>(clr.binsize())));
    const std::vector<std::int64_t>& sizes = clr.chromsizes();
    const double genome_size =
        static_cast<double>(std::accumulate(sizes.begin(), sizes.end(), std::int64_t{0}));
    const double intra =
        crestova_intra_depth(clr.binsize(), m_res, genome_size, estimate_total_contacts(clr));
    return MODEL_FOLDER() + "/crestova/" + crestova_model_name(m_res, intra);
}

void load_crestova_model(const cooler::Cooler& clr) {
    // The right side of an assignment is evaluated first, so a failed load throws before an empty
    // entry is created under the address.
    CRESTOVA_MODElS[clr.address()] = classifier::Classifier::load(crestova_model_path(clr));
}

}  // namespace library
