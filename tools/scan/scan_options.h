#pragma once
// The command line of corvex-scan: FILE [--resolutions 50000,10000] [--balance ICE|Raw|CNV] [--cutoff 0.5]
// [--chromosomes chr1,chr2,…] [--threads N] [--group K/N] [--models DIR] --out DIR, or --help.
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/genome_scan_api.h"

namespace scan_cli {

// A command line that cannot be run; the message says what is wrong in one sentence.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScanOptions {
    bool help = false;
    genome_scan_api::ScanRequest request;
};

// Throws UsageError. The models folder is left empty when not given (see default_models_folder).
ScanOptions parse_options(const std::vector<std::string>& args);

// The --help text.
std::string usage_text();

// Where the networks are looked for without --models: the application's models folder when it is installed
// ($HOME/Corvex Explorer/models), else the models/ folder of the source tree the program was built in (the
// program lies in its build folder), else models/ beside the program.
std::string default_models_folder(const std::string& program_path);

}  // namespace scan_cli
