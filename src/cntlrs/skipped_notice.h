#pragma once
// What figures left out (an unknown gene, a track without data there), told to the user once for each open
// contact-matrix file: redraws that leave out the same things again (every zoom, move or Go does) say nothing
// more, though the region named in the sentence changes.
#include <QString>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "utilities/omission.h"

class SkippedNotice {
public:
    // The text telling what this drawing of `file` left out that was not told yet for that file, or nothing.
    std::optional<QString> take(const std::string& file, const std::vector<Omission>& skipped);

private:
    std::string _file;
    std::set<std::string> _told;
};
