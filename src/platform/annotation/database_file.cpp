/*
 * Derives a database's file name from its release and species alone.
 */
#include "platform/annotation/database_file.h"

namespace annotation {

std::string database_file_name(int release, const std::string& species) {
    return "ensembl_" + std::to_string(release) + "_" + species + ".sqlite";
}

}  // namespace annotation
