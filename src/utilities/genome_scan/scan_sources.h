#pragma once
// What a genome scan reads, opened and checked before any pair is scanned, so that a bad file, a missing
// balancing column or a missing network stops the scan at once: the file at each resolution with the
// networks of its depth band.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/corvex_api.h"

namespace genome_scan {

struct ResolutionSource {
    std::int64_t resolution;
    std::unique_ptr<cooler::Cooler> clr;
    corvex_api::Networks networks;
};

// One source per resolution, finest first. A .cool file offers its one resolution whatever is asked; an
// .mcool file must hold every resolution asked for. `balance` is the weight column ("" for raw counts),
// `models` the models folder (empty: the application's). Throws corvex_api::Error (or cooler::Error,
// nn::Error) with a message naming the file and the cause.
std::vector<ResolutionSource> open_sources(const std::string& file, std::vector<std::int64_t> resolutions,
                                           const std::string& balance, const std::string& models);

}  // namespace genome_scan
