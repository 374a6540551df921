/*
 * Works out the program's folders, defines the state the windows share and reads lists of names.
 * Paths under the home folder are rebuilt from HOME on each call, whereas the working directory is
 * fixed by the first call of DEFAULT_DIR. set_application_dir must run before resources are read
 * if the installed copy is to be found. Both gene lists are read by read_name_lines: GENE_LIST is
 * refilled on request, the onco-gene set is read once and kept.
 */
#include "utilities/library/settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "utilities/library/never_destroyed.h"

namespace library {
namespace {

std::string& application_dir() {
    static std::string dir;
    return dir;
}

// There is one object for each type T, not for each call. The four caches below stay separate
// because their map types differ; a second cache of the same type would share the first one's
// contents.
template <class T>
T& never_destroyed() {
    static NeverDestroyed<T> object;
    return object.get();
}

}  // namespace

std::string HOME_DIR() {
    const char* home = std::getenv("HOME");
    // getenv returns null when HOME is unset, and a std::string must not be built from null.
    return std::string(home ? home : "") + "/Corvex Explorer";
}
std::string MODEL_FOLDER() { return HOME_DIR() + "/models"; }
std::string MODEL_FILE_NAME() { return HOME_DIR() + "/models.zip"; }
std::string GENE_DATABASE_FOLDER() { return HOME_DIR() + "/" + GENE_DATABASE_NAME; }
std::string GENE_DATABASE_FILE_NAME() { return HOME_DIR() + "/" + GENE_DATABASE_NAME + ".zip"; }

const std::string& DEFAULT_DIR() {
    static const std::string dir = std::filesystem::current_path().string();
    return dir;
}

void set_application_dir(const std::string& dir) { application_dir() = dir; }

std::string RESOURCES_DIR() {
    const std::string working = DEFAULT_DIR() + "/resources/";
    if (std::filesystem::is_directory(working) || application_dir().empty()) return working;
    const std::string installed = application_dir() + "/resources/";
    // When neither folder exists the working one is returned, so the error from read_name_lines
    // names that path.
    return std::filesystem::is_directory(installed) ? installed : working;
}

const std::vector<std::string>& DEFAULT_HEATMAP_COLOR() {
    static const std::vector<std::string> colors{"#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"};
    return colors;
}

std::vector<std::string> HEATMAP_COLOR;
std::string LOOP_COLOR = DEFAULT_LOOP_COLOR;
std::vector<std::string> COLOR_LIST{"Blue", "Red", "Green", "Yellow", "Black", "Purple", "Pink"};
std::vector<std::string> GENE_LIST;

std::map<std::string, numeric::Matrix>& WHOLE_GENOME_HEAT_MAP_LIST =
    never_destroyed<std::map<std::string, numeric::Matrix>>();
std::map<std::string, std::vector<double>>& WHOLE_GENOME_COUNTS_LIST =
    never_destroyed<std::map<std::string, std::vector<double>>>();
std::map<std::string, std::vector<std::shared_ptr<nn::SvNetwork>>>& CNN_MODELS =
    never_destroyed<std::map<std::string, std::vector<std::shared_ptr<nn::SvNetwork>>>>();
std::map<std::string, std::shared_ptr<classifier::Classifier>>& CRESTOVA_MODElS =
    never_destroyed<std::map<std::string, std::shared_ptr<classifier::Classifier>>>();

std::vector<std::string> read_resource_lines(const std::string& file_name) {
    return read_name_lines(RESOURCES_DIR() + file_name);
}

std::vector<std::string> read_name_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the resource file " + path + ".");
    std::vector<std::string> lines;
    std::string line;
    // Each line's last character is its line feed; getline has already dropped it, so only an
    // unterminated last line loses a character of its own, as the format's reader does.
    while (std::getline(in, line)) {
        // The end-of-file flag is set here only if getline ran out of text before meeting a line
        // feed: "TP53\nMYC" gives "TP53" and "MY", while a final line feed keeps "MYC" whole.
        if (in.eof() && !line.empty()) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string imported_gene_list_path(const std::string& file_name) {
    return GENE_DATABASE_FOLDER() + "/" + file_name;
}

void read_gene_list(const std::string& file_name) {
    // Cleared before reading, so if the file cannot be read GENE_LIST is left empty and does not
    // keep the names of the previous assembly.
    GENE_LIST.clear();
    const std::string imported = imported_gene_list_path(file_name);
    GENE_LIST = std::filesystem::exists(imported) ? read_name_lines(imported) : read_resource_lines(file_name);
    std::sort(GENE_LIST.begin(), GENE_LIST.end());
}

const std::set<std::string>& ONCO_GENE_LIST() {
    // If reading throws, the static remains uninitialised and the next call tries again.
    static const std::set<std::string> genes = [] {
        const std::vector<std::string> lines = read_resource_lines("All_Onco-genes.txt");
        return std::set<std::string>(lines.begin(), lines.end());
    }();
    return genes;
}

}  // namespace library
