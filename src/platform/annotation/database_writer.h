#pragma once
// Writes imported annotations as the store's SQLite database of one release and species.
#include <filesystem>
#include <string>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// Writes <folder>/ensembl_<release>_<species>.sqlite (the folder is created when missing) and returns its
// path. The file is written under a temporary name beside it and renamed when complete, so a failure
// leaves any earlier database in place and no partial file behind.
std::filesystem::path write_gene_database(const AnnotationSet& set, int release, const std::string& species,
                                          const std::filesystem::path& folder);

}  // namespace annotation
