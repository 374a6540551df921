/*
 * Draws the scan's progress on a stream, limiting how often it writes by the time and pair count
 * remembered from the last output.
 */
#include "scan/progress_display.h"

#include <algorithm>

namespace scan_cli {

namespace {

constexpr int kBarWidth = 30;

}  // namespace

void ProgressDisplay::show(int pairs_done, int pairs_total, const std::string& current) {
    const auto now = Clock::now();
    // The remembered count starts at -1, so a first call with 0 pairs done is shown at once.
    const bool pair_finished = pairs_done != last_done_;
    if (terminal_) {
        if (!pair_finished && now - last_shown_ < std::chrono::milliseconds(100)) return;
        // Integer division rounds down: 7 of 20 pairs fill 30 * 7 / 20 = 10 places.
        const int filled = pairs_total > 0 ? kBarWidth * pairs_done / pairs_total : kBarWidth;
        const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
        // Padding and cutting to 40 characters lets a short text cover a longer one.
        std::fprintf(stream_, "\r[%s] %d/%d pairs  %-40.40s", bar.c_str(), pairs_done, pairs_total,
                     current.c_str());
        bar_drawn_ = true;
    } else {
        if (!pair_finished && now - last_shown_ < std::chrono::minutes(1)) return;
        std::fprintf(stream_, "corvex-scan: %d/%d chromosome pairs done; %s\n", pairs_done, pairs_total,
                     current.c_str());
    }
    std::fflush(stream_);
    last_done_ = pairs_done;
    last_shown_ = now;
}

void ProgressDisplay::finish() {
    if (!bar_drawn_) return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
    bar_drawn_ = false;
}

}  // namespace scan_cli
