#pragma once
// The calls of one chromosome pair kept in the scan's folder, so that a stopped scan resumes: one file per
// pair, written whole or not at all. Its first line names the scan settings; a file made with other settings
// counts as missing, so that pair is scanned again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/corvex_api.h"

namespace genome_scan {

// A merged record and the resolution it was called at.
struct ResolvedRecord {
    std::int64_t resolution;
    corvex_api::SvRecord record;
};

// Writes the records to `path` (exactly, so that reading them back gives the same numbers).
void store_pair(const std::string& path, const std::string& settings,
                const std::vector<ResolvedRecord>& records);

// The records of a pair file made with these settings; none when the file is missing, was made with other
// settings or cannot be read as one.
std::optional<std::vector<ResolvedRecord>> load_pair(const std::string& path, const std::string& settings);

}  // namespace genome_scan
