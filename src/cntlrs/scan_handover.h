#pragma once
// Hands the calls of a Discovery genome scan to the Reconstruction window.
#include <string>
#include <vector>

class SvrView;

namespace scan_handover {

// Fills the SV list box with "None" and `entries`, as "Import SV List" does, and picks entry `index` as the
// user would, so the window fills in its breakpoints and strands and draws it.
void pick_sv(SvrView& view, const std::vector<std::string>& entries, int index);

}  // namespace scan_handover
