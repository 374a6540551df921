#pragma once
// How corvex-scan shows its progress on the error stream: a bar redrawn in place on a terminal, plain lines
// (one per chromosome pair done, and one a minute within a long pair) when the stream goes to a file.
#include <chrono>
#include <cstdio>
#include <string>

namespace scan_cli {

class ProgressDisplay {
  public:
    ProgressDisplay(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
    ~ProgressDisplay() { finish(); }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(int pairs_done, int pairs_total, const std::string& current);
    // Ends the bar's line, so that what follows starts on a line of its own.
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE* stream_;
    bool terminal_;
    bool bar_drawn_ = false;
    int last_done_ = -1;
    Clock::time_point last_shown_{};
};

}  // namespace scan_cli
