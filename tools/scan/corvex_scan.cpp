// corvex-scan: the genome-wide SV scan without a display, for servers and cluster nodes. See --help.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "scan/progress_display.h"
#include "scan/scan_options.h"
#include "utilities/genome_scan_api.h"

namespace {

constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;

int run(scan_cli::ScanOptions options, const std::string& program) {
    auto& request = options.request;
    // An empty folder means --models was not given. It is filled in here because parse_options
    // leaves it empty and does not have the program's path.
    if (request.models.empty()) request.models = scan_cli::default_models_folder(program);
    scan_cli::ProgressDisplay display(stderr, ::isatty(::fileno(stderr)) != 0);
    const auto calls =
        genome_scan_api::scan_genome(request, [&](int done, int total, const std::string& current) {
            display.show(done, total, current);
            return true;
        });
    // Ends the bar's line before the summary is printed. If scan_genome throws, the display's
    // destructor does the same while the stack unwinds, so the message printed in main also starts
    // on its own line.
    display.finish();
    // The stored group counts from 0, so --group 2/8 is held as 1 of 8 and printed as 2 again.
    if (request.groups > 1) {
        std::printf("Group %d of %d done in %s; a run without --group on the same folder writes the lists.\n",
                    request.group + 1, request.groups, request.out_dir.c_str());
    } else {
        std::printf("Found %zu call%s: %s/%s and %s/%s\n", calls.size(), calls.size() == 1 ? "" : "s",
                    request.out_dir.c_str(), genome_scan_api::kSvListName, request.out_dir.c_str(),
                    genome_scan_api::kBedpeName);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    scan_cli::ScanOptions options;
    try {
        options = scan_cli::parse_options(args);
    } catch (const scan_cli::UsageError& e) {
        std::fprintf(stderr, "corvex-scan: %s\n", e.what());
        return kWrongCommandLine;
    }
    // Must come before run, because parse_options returns at the help option without checking that
    // a file and an output folder were given.
    if (options.help) {
        std::fputs(scan_cli::usage_text().c_str(), stdout);
        return 0;
    }
    try {
        return run(std::move(options), argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvex-scan: %s\n", e.what());
        return kFailed;
    }
}
