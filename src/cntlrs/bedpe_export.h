#pragma once
// Saving the SV list and the loop list as BEDPE, the paired-interval format genome browsers and other tools
// read: six coordinate columns, name, score and the two strands, then the columns of the list itself.
#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>

class AbsView;
class SvrView;

namespace bedpe_export {

// A loop list line that is not a loop; the message names the line (counted from 1).
class BadLoopLine : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The lines of a loop list (eight tab-separated fields: both anchors, distance, label) as BEDPE lines: the
// anchors, name "loop<n>", score and strands ".", then distance and label. Empty lines are skipped.
std::string loop_bedpe_text(std::string_view loop_list);

// Asks for a path through the window's save dialog (`suggested` is the file name it starts with) and writes
// `text` there whole or not at all; a failure is reported in the window. Returns whether it was written.
bool save_bedpe(AbsView& view, const QString& suggested, const std::string& text);

// File > "Export Loop List as BEDPE": the loop list named in the call-loop window, as "Call Loop" wrote it.
// A missing or unreadable list is reported in the window and nothing is written.
void export_loop_list(SvrView& view);

}  // namespace bedpe_export
