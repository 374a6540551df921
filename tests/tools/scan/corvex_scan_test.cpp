// corvex-scan as a user runs it: a separate process, its exit code, its one-line messages and the files it
// leaves in its output folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Drives the scanner by its process interface: start_scan spawns it and gives back the pid,
// wait_for reaps it, and run_scan joins the two and reads the captured error text once the child
// has ended. The kill test calls the first two itself, as it has to send a signal between them.
// Each test keeps its inputs, captured text and output folders in its own TempFolder. The variable
// environ is declared here because POSIX leaves that to the program; it hands the test's
// environment to the child.
extern char** environ;

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Starts corvex-scan with the arguments, its error stream going to `errors`.
pid_t start_scan(const std::vector<std::string>& args, const fs::path& errors) {
    // The arguments are copied because argv takes pointers to writable characters. These strings
    // must outlive the spawn call and must not be added to once argv points into them.
    std::vector<std::string> all = {CORVEX_SCAN_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC lets successive runs reuse one file name without seeing the text of the run before.
    // Standard output is discarded by the next action, so a test that needs it has to start the
    // program another way.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number and leaves errno alone; any non-zero value becomes -1,
    // which callers must check before they wait or signal.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Gives the exit code, or -1 when a signal ended the process, so a crash cannot pass for one of
// the expected codes.
int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ScanResult {
    int exit_code;
    std::string errors;
};

ScanResult run_scan(const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path errors = scratch / "stderr.txt";
    const pid_t pid = start_scan(args, errors);
    if (pid < 0) return {-1, "could not start " CORVEX_SCAN_PROGRAM};
    const int code = wait_for(pid);
    return {code, read_text(errors)};
}

std::string fixture(const std::string& name) { return std::string(CORVEX_TEST_DATA_DIR) + "/" + name; }
std::string models() { return std::string(CORVEX_SOURCE_DIR) + "/models"; }

// Every bad input ends the program with a non-zero code and one line naming the file and the cause, and
// leaves no list behind.
TEST(CorvexScan, RefusesBadInputWithOneLine) {
    TempFolder tmp{"corvex_scan_cli"};
    const fs::path text = tmp.path() / "notes.cool";
    std::ofstream(text) << "chr1\t0\t10000\n";
    // Half of a real file under a fitting extension, so the name alone gives no reason to refuse
    // it.
    const fs::path truncated = tmp.path() / "cut.mcool";
    const std::string whole = read_text(fixture("cooler/gm12878.mcool"));
    std::ofstream(truncated, std::ios::binary) << whole.substr(0, whole.size() / 2);
    // A regular file that one case uses as a parent folder; no directory can be created beneath
    // it.
    const fs::path blocker = tmp.path() / "plain-file";
    std::ofstream(blocker) << "x";
    const std::string out = (tmp.path() / "out").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exit_code;
        std::vector<std::string> mentions;
    };
    // Unusable files and folders are expected to end with code 1, a missing or malformed option
    // with code 2.
    const std::vector<Case> cases = {
        {"a text file", {text.string(), "--models", models(), "--out", out}, 1, {text.string()}},
        {"a truncated .mcool",
         {truncated.string(), "--models", models(), "--out", out},
         1,
         {truncated.string()}},
        {"no balancing column",
         {fixture("sv/sim_unbalanced.cool"), "--balance", "ICE", "--models", models(), "--out", out},
         1,
         {"sim_unbalanced.cool", "\"weight\""}},
        {"no models folder",
         {fixture("scan/planted.cool"), "--models", (tmp.path() / "none").string(), "--out", out},
         1,
         {(tmp.path() / "none").string(), "models folder"}},
        {"an output folder inside a file",
         {fixture("scan/planted.cool"), "--models", models(), "--out", (blocker / "out").string()},
         1,
         {(blocker / "out").string(), "cannot"}},
        {"a missing file", {(tmp.path() / "absent.mcool").string(), "--out", out}, 1, {"absent.mcool"}},
        {"no output folder", {fixture("scan/planted.cool")}, 2, {"--out"}},
        {"a wrong group", {fixture("scan/planted.cool"), "--group", "3/2", "--out", out}, 2, {"--group"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScanResult run = run_scan(c.args, tmp.path());
        EXPECT_EQ(run.exit_code, c.exit_code);
        // Needed before the next check: for empty text find gives npos and size() - 1 wraps to the
        // same value, so silence would count as one line.
        ASSERT_FALSE(run.errors.empty());
        // The first newline must also be the last character, which means exactly one finished
        // line.
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
        for (const std::string& m : c.mentions)
            EXPECT_NE(run.errors.find(m), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(fs::path(out) / "sv_list.txt"));
        EXPECT_FALSE(fs::exists(fs::path(out) / "calls.bedpe"));
    }
}

// This run goes through the shell because start_scan throws standard output away, and the help
// text is expected there.
TEST(CorvexScan, HelpNamesTheOptionsAndTheFiles) {
    TempFolder tmp{"corvex_scan_cli"};
    const fs::path help = tmp.path() / "help.txt";
    const std::string command = std::string(CORVEX_SCAN_PROGRAM) + " --help > " + help.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = read_text(help);
    for (const char* option : {"--resolutions", "--balance", "--cutoff", "--chromosomes", "--threads",
                               "--group", "--models", "--out", "sv_list.txt", "calls.bedpe"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

// A scan killed (SIGKILL) after its first chromosome pair resumes when run again, and its lists equal those
// of a scan that was never stopped, byte for byte.
TEST(CorvexScan, KilledScanResumesToTheSameLists) {
    TempFolder tmp{"corvex_scan_cli"};
    const fs::path whole = tmp.path() / "whole", resumed = tmp.path() / "resumed";
    const auto args = [&](const fs::path& out) {
        return std::vector<std::string>{
            fixture("scan/planted.cool"), "--models", models(), "--threads", "1", "--out", out.string()};
    };
    // The uninterrupted scan supplies the reference lists. Both scans share their arguments except
    // for the output folder, so a difference can only come from the interruption.
    ASSERT_EQ(run_scan(args(whole), tmp.path()).exit_code, 0);

    const pid_t pid = start_scan(args(resumed), tmp.path() / "killed.txt");
    // The check also protects the kill below, since a pid of -1 would address every process the
    // test may signal.
    ASSERT_GT(pid, 0);
    // Counts the finished pairs by their .calls files. With the error code given, a pairs folder
    // that does not exist yet counts as 0 and does not throw.
    const auto pair_files = [&] {
        std::error_code ec;
        int n = 0;
        for (const auto& entry : fs::directory_iterator(resumed / "pairs", ec))
            n += entry.path().extension() == ".calls";
        return n;
    };
    // The deadline keeps a scan that never writes a pair from hanging the test; the count check
    // after the kill then fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pair_files() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    // Reaping the process first makes the count below final, as no further file can appear.
    wait_for(pid);
    const int done_when_killed = pair_files();
    EXPECT_GE(done_when_killed, 1);
    // One to five files leave both finished work to reuse and work still to do; six are taken as a
    // completed scan.
    EXPECT_LT(done_when_killed, 6) << "the scan ended before it was killed";
    EXPECT_FALSE(fs::exists(resumed / "sv_list.txt"));
    EXPECT_FALSE(fs::exists(resumed / "calls.bedpe"));

    ASSERT_EQ(run_scan(args(resumed), tmp.path()).exit_code, 0);
    for (const char* name : {"sv_list.txt", "calls.bedpe"}) {
        ASSERT_TRUE(fs::exists(whole / name)) << name;
        EXPECT_EQ(read_text(resumed / name), read_text(whole / name)) << name;
    }
    // Two empty lists would compare equal too, so the reference has to contain something.
    EXPECT_FALSE(read_text(whole / "sv_list.txt").empty());
}

}  // namespace
