#pragma once
// What a figure left out (an unknown gene, a track without data there), told to the user once: a redraw that
// leaves out the same things again (every zoom or move does) says nothing more.
#include <QString>
#include <optional>
#include <string>
#include <vector>

class SkippedNotice {
public:
    // The text to show for this drawing's list, or nothing when the list is empty or was shown last time.
    std::optional<QString> take(const std::vector<std::string>& skipped);

private:
    std::vector<std::string> _shown;
};
