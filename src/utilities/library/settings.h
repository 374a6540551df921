#pragma once
// Fixed settings of the program and the process-wide state that both mode windows share.
// The state is touched on the GUI thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/numeric/matrix.h"
#include "utilities/library/defaults.h"

namespace nn {
class SvNetwork;
}
namespace classifier {
class Classifier;
}

namespace library {

// Folders and files. The home folder follows HOME, so tests can run against a temporary home.
std::string HOME_DIR();
std::string MODEL_FOLDER();
std::string MODEL_FILE_NAME();
std::string GENE_DATABASE_FOLDER();
std::string GENE_DATABASE_FILE_NAME();
// The working directory when the settings were first used.
const std::string& DEFAULT_DIR();
// "resources" of the working directory, or the one installed beside the application.
std::string RESOURCES_DIR();
// Where the application binary lives; set once by main so the installed resources can be found.
void set_application_dir(const std::string& dir);

inline constexpr const char* GENE_DATABASE_NAME = "gene_database";

// File-dialog filters.
inline constexpr const char* COOL_TYPE = "Cooler Files (*.cool *.mcool)";
inline constexpr const char* BW_TYPE = "BigWig Files (*.bw *.bigWig)";
inline constexpr const char* TEXT_TYPE = "Text Files (*.txt)";
inline constexpr const char* LOOP_TYPE = "Loop Files (*.loops *.txt)";

// Colours.
const std::vector<std::string>& DEFAULT_HEATMAP_COLOR();
extern std::vector<std::string> HEATMAP_COLOR;
extern std::string LOOP_COLOR;
extern std::vector<std::string> COLOR_LIST;

// Gene names of the current assembly, sorted.
extern std::vector<std::string> GENE_LIST;
// Onco-gene names, read from the resources on first use.
const std::set<std::string>& ONCO_GENE_LIST();

// Caches, filled on first need and kept for the whole run. They are never destroyed (see never_destroyed.h):
// the handles they own must not outlive their libraries' own state at exit.
extern std::map<std::string, numeric::Matrix>& WHOLE_GENOME_HEAT_MAP_LIST;
extern std::map<std::string, std::vector<double>>& WHOLE_GENOME_COUNTS_LIST;
extern std::map<std::string, std::vector<std::shared_ptr<nn::SvNetwork>>>& CNN_MODELS;
extern std::map<std::string, std::shared_ptr<classifier::Classifier>>& CRESTOVA_MODElS;

// Replaces GENE_LIST by the names of a resource file, sorted by character codes; a list of that name left in
// the gene-database folder by a gene import takes the resource's place.
void read_gene_list(const std::string& file_name);
// Where a gene import leaves the names of its genes: "<home>/gene_database/hg19_gene_list".
std::string imported_gene_list_path(const std::string& file_name);

// The names of a resource file, each line without its last character.
std::vector<std::string> read_resource_lines(const std::string& file_name);
std::vector<std::string> read_name_lines(const std::string& path);

}  // namespace library
