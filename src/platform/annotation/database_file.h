#pragma once
// Where a release's database lives and which layout it has; shared by the store and the importer.
#include <string>

namespace annotation {

// Bumped whenever the tables or their meaning change, so that an old file is refused, not misread.
inline constexpr int kSchemaVersion = 1;

// The folder inside the home folder that holds one database per release.
inline constexpr const char* kDatabaseFolder = "gene_database";

// "ensembl_97_human.sqlite".
std::string database_file_name(int release, const std::string& species);

}  // namespace annotation
