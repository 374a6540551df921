/*
 * Checks the request, opens the contact file once per resolution and pairs each opened file with
 * the networks that fit it. Whatever fails here throws before the first pair is scanned. The
 * resulting sources own their files, and their order, finest first, is the order in which each
 * pair is scanned.
 */
#include "utilities/genome_scan/scan_sources.h"

#include <algorithm>
#include <filesystem>

#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"

namespace genome_scan {

namespace {

namespace fs = std::filesystem;

bool is_multi_resolution(const std::string& file) { return file.ends_with(".mcool"); }

std::string joined(const std::vector<std::int64_t>& values) {
    std::string text;
    for (const std::int64_t v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
}

std::vector<std::unique_ptr<cooler::Cooler>> open_files(const std::string& file,
                                                        std::vector<std::int64_t> resolutions) {
    std::error_code ec;
    // With the error code, a path that cannot be examined gives false and ends in the same message
    // instead of a filesystem exception.
    if (!fs::is_regular_file(file, ec)) throw corvex_api::Error("The file " + file + " does not exist.");
    std::vector<std::unique_ptr<cooler::Cooler>> opened;
    if (!is_multi_resolution(file)) {
        // The requested resolutions are not looked at for a single-resolution file; the source
        // later records the file's own bin size.
        opened.push_back(std::make_unique<cooler::Cooler>(file));
        return opened;
    }
    const std::vector<std::int64_t> offered = cooler::list_resolutions(file);
    // Sorting puts the finest first and brings duplicates together, which unique needs. A
    // resolution given twice would otherwise be scanned twice.
    std::sort(resolutions.begin(), resolutions.end());
    resolutions.erase(std::unique(resolutions.begin(), resolutions.end()), resolutions.end());
    for (const std::int64_t res : resolutions) {
        if (std::find(offered.begin(), offered.end(), res) == offered.end()) {
            throw corvex_api::Error("The file " + file + " has no resolution " + std::to_string(res) +
                                    " (it has " + joined(offered) + ").");
        }
        opened.push_back(std::make_unique<cooler::Cooler>(file + "::resolutions/" + std::to_string(res)));
    }
    return opened;
}

}  // namespace

std::vector<ResolutionSource> open_sources(const std::string& file, std::vector<std::int64_t> resolutions,
                                           const std::string& balance, const std::string& models) {
    // This holds for a .cool file too, although its resolution does not depend on the list.
    if (resolutions.empty()) throw corvex_api::Error("No resolution was given to scan " + file + " at.");
    const std::string root = models.empty() ? library::MODEL_FOLDER() : models;
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        throw corvex_api::Error("The models folder " + root + " does not exist.");
    std::vector<ResolutionSource> sources;
    for (auto& clr : open_files(file, std::move(resolutions))) {
        // Called only for its effect, the result being dropped: a missing weight column shows up
        // now and not in the middle of the scan.
        if (!balance.empty()) clr->bin_weights(balance);
        // The folder is chosen from the opened file, so each resolution can have networks of its
        // own.
        const std::string folder = library::cnn_model_folder(*clr, root);
        corvex_api::Networks networks = library::load_cnn_networks(folder);
        if (networks.empty()) {
            throw corvex_api::NoNetwork("No SV network was found for " + clr->address() + " in " + folder +
                                        ".");
        }
        // Read from the file before clr is moved into the source.
        const std::int64_t res = clr->binsize();
        sources.push_back({res, std::move(clr), std::move(networks)});
    }
    return sources;
}

}  // namespace genome_scan
