/*
 * Opens the levels of a contact-matrix file on demand and keeps them in _levels, keyed by
 * resolution text. at and check_res share that map, so a level opened through one is reused by the
 * other, and the levels that whole_genome_res probes stay open for later drawing.
 */
#include "utilities/library/opened_file.h"

#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"

namespace library {

namespace {

constexpr std::int64_t kPreferredWholeGenomeRes = 1000000;
constexpr std::int64_t kLargestWholeGenomeBins = 5000;

}  // namespace

OpenedFile::OpenedFile(std::string path) : _path(std::move(path)) {
    if (is_multi_resolution(_path)) {
        _resolutions = get_res(_path);
        return;
    }
    // A single-resolution file is opened to learn its bin size: keep it open as its one level.
    auto clr = std::make_shared<const cooler::Cooler>(_path);
    _resolutions = {std::to_string(clr->binsize())};
    _levels.emplace(_resolutions.front(), std::move(clr));
}

std::shared_ptr<const cooler::Cooler> OpenedFile::at(const std::string& res) {
    if (const auto kept = _levels.find(res); kept != _levels.end()) return kept->second;
    auto clr = std::make_shared<const cooler::Cooler>(file_address(_path, res));
    // Stored only after the reader was built, so a failed open leaves no entry behind.
    _levels.emplace(res, clr);
    return clr;
}

std::shared_ptr<const cooler::Cooler> OpenedFile::check_res(const std::string& res) {
    if (const auto kept = _levels.find(res); kept != _levels.end()) return kept->second;
    std::shared_ptr<const cooler::Cooler> clr = library::check_res(_path, res);
    // An empty result is not kept; asking for a lacking resolution looks in the file again.
    if (clr) _levels.emplace(res, clr);
    return clr;
}

std::string OpenedFile::whole_genome_res() {
    if (_resolutions.size() == 1) return _resolutions.front();
    for (const std::string& level : _resolutions) {
        if (std::stoll(level) == kPreferredWholeGenomeRes) return level;
    }
    for (const std::string& level : _resolutions) {  // ascending: the first small enough is the finest
        const std::shared_ptr<const cooler::Cooler> clr = check_res(level);
        // The last cumulative sum is taken as the number of bins along the whole map, and exactly
        // 5,000 is already too many.
        if (clr && get_cum_sum(*clr, clr->binsize()).back() < kLargestWholeGenomeBins) return level;
    }
    return _resolutions.back();
}

}  // namespace library
