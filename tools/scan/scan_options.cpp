/*
 * Turns the command line into a ScanOptions and supplies the help text and the fallback models
 * folder. Parsing goes through the arguments once, from left to right: a known option is looked up
 * in a table whose entry checks the value and stores it in the request, and a bare argument
 * becomes the contact-matrix file. Bad input is reported by throwing UsageError. The models folder
 * is resolved by a separate call, which looks at the disk.
 */
#include "scan/scan_options.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

#include "utilities/library/settings.h"

namespace scan_cli {

namespace {

namespace fs = std::filesystem;

// Keeps empty parts, so "a,,b" gives three parts and an empty text gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The whole text must be used up by the conversion, so "12x", " 12" and "+12" are refused, as is a
// value too large for the type. The option name serves only the message.
template <typename Number>
Number number(const std::string& option, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw UsageError(option + " wants a number, not \"" + text + "\".");
    }
    return value;
}

void set_group(ScanOptions& o, const std::string& text) {
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 2) throw UsageError("--group wants K/N, e.g. 2/8, not \"" + text + "\".");
    // An empty side, as in "/8", passes the count of parts above and is refused by number.
    const int k = number<int>("--group", parts[0]), n = number<int>("--group", parts[1]);
    if (n < 1 || k < 1 || k > n)
        throw UsageError("--group wants K/N with 1 <= K <= N, not \"" + text + "\".");
    o.request.group = k - 1;
    o.request.groups = n;
}

using Setter = std::function<void(ScanOptions&, const std::string&)>;

// Built on the first call and shared afterwards. A new option that takes a value needs only an
// entry here, plus its lines in usage_text. Setters overwrite, so the last value wins when an
// option is repeated.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table = {
        {"--resolutions",
         [](ScanOptions& o, const std::string& v) {
             // Drops what the list held before, so the given sizes replace it instead of being
             // added to it.
             o.request.resolutions.clear();
             for (const std::string& r : split(v, ',')) {
                 const auto res = number<std::int64_t>("--resolutions", r);
                 if (res <= 0) throw UsageError("--resolutions wants positive bin sizes, not \"" + r + "\".");
                 o.request.resolutions.push_back(res);
             }
         }},
        {"--balance",
         [](ScanOptions& o, const std::string& v) {
             if (v != "ICE" && v != "Raw" && v != "CNV")
                 throw UsageError("--balance is ICE, Raw or CNV, not \"" + v + "\".");
             o.request.balance = v;
         }},
        {"--cutoff",
         [](ScanOptions& o, const std::string& v) {
             o.request.cutoff = number<double>("--cutoff", v);
             // Written as a negated range test so that "nan", which from_chars accepts, is refused
             // too: every comparison with it is false.
             if (!(o.request.cutoff >= 0 && o.request.cutoff < 1))
                 throw UsageError("--cutoff lies in [0, 1).");
         }},
        {"--chromosomes",
         [](ScanOptions& o, const std::string& v) { o.request.chromosomes = split(v, ','); }},
        {"--threads",
         [](ScanOptions& o, const std::string& v) {
             o.request.threads = number<int>("--threads", v);
             if (o.request.threads < 1) throw UsageError("--threads wants at least 1.");
         }},
        {"--group", set_group},
        {"--models", [](ScanOptions& o, const std::string& v) { o.request.models = v; }},
        {"--out", [](ScanOptions& o, const std::string& v) { o.request.out_dir = v; }},
    };
    return table;
}

}  // namespace

ScanOptions parse_options(const std::vector<std::string>& args) {
    ScanOptions o;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Returns before the checks for a file and an output folder, so --help works alone. A
        // wrong argument to its left still throws first.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        if (const auto setter = setters().find(arg); setter != setters().end()) {
            if (k + 1 == args.size()) throw UsageError(arg + " wants a value.");
            // Takes the next argument as the value whatever it looks like, and the increment keeps
            // the loop from reading it again.
            setter->second(o, args[++k]);
        } else if (arg.starts_with("-")) {
            // Option names must match whole, so "--out=DIR" ends up here; the value has to be an
            // argument of its own.
            throw UsageError("Unknown option " + arg + " (see --help).");
        } else if (o.request.file.empty()) {
            o.request.file = arg;
        } else {
            throw UsageError("Only one contact-matrix file is scanned at a time, not also " + arg + ".");
        }
    }
    if (o.request.file.empty()) throw UsageError("No contact-matrix file was given (see --help).");
    if (o.request.out_dir.empty()) throw UsageError("No output folder was given: --out DIR.");
    return o;
}

std::string default_models_folder(const std::string& program_path) {
    std::error_code ec;
    // The error_code overloads make a folder that cannot be examined count as absent instead of
    // throwing.
    if (fs::is_directory(library::MODEL_FOLDER(), ec)) return library::MODEL_FOLDER();
    // The program's own file, wherever it was started from (a program found on PATH has no folder in argv[0]).
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link, the path the program was started with is resolved against the
    // current directory.
    if (ec) program = fs::absolute(program_path, ec);
    const fs::path here = program.parent_path();
    // For /src/build/corvex-scan this tests /src/models/corvex and returns /src/models. Testing
    // the inner folder keeps an unrelated "models" folder from being chosen.
    if (fs::is_directory(here.parent_path() / "models" / "corvex", ec)) return (here.parent_path() / "models").string();
    // The last choice is returned without checking that it exists.
    return (here / "models").string();
}

// The defaults and limits quoted here are plain text, so a change to the request's defaults or to
// a setter has to be repeated here.
std::string usage_text() {
    return R"(Usage: corvex-scan FILE --out DIR [options]

Calls structural variants over a whole Hi-C contact map (.mcool or .cool) with the SV networks of
Corvex Explorer, without a display. Each chromosome pair is screened, then called where it matters.

  FILE                     the contact map; an .mcool must hold every resolution asked for, a .cool is
                           scanned at its own resolution
  --out DIR                where the results go (created if needed):
                             DIR/sv_list.txt   the calls as an SV list (File > Import SV List reads it)
                             DIR/calls.bedpe   the same as BEDPE: chrom1 start1 end1 chrom2 start2 end2
                                               name score strand1 strand2 type probability
                             DIR/pairs/        one file per chromosome pair done; a scan that was stopped
                                               resumes from them when run again with the same settings
  --resolutions 50000,10000  bin sizes to call at (default 50000,10000)
  --balance ICE|Raw|CNV    normalisation: the "weight" column, raw counts or the "sweight" column (default ICE)
  --cutoff 0.5             probability a call needs (default 0.5)
  --chromosomes chr1,chr2  only these chromosomes (default: all of the file)
  --threads N              threads to score on (default 2)
  --group K/N              scan only the K-th of N groups of chromosome pairs (1 <= K <= N), for spreading one
                           file over several jobs; the lists are written by a last run without --group on
                           the same DIR, which finds every pair done
  --models DIR             the models folder (holding corvex/<depth band>/CNN-weights.*.h5); default:
                           $HOME/Corvex Explorer/models when the application is installed, else the models/
                           folder of the source tree the program was built in
  --help                   this text

Exit codes: 0 done, 1 the scan failed (the message names the file and the cause), 2 a wrong command line.
)";
}

}  // namespace scan_cli
