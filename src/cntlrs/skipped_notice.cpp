/*
 * Collects the sentences whose subject was not yet in the told set, adding each subject as it
 * goes.
 */
#include "cntlrs/skipped_notice.h"

std::optional<QString> SkippedNotice::take(const std::string& file, const std::vector<Omission>& skipped) {
    // Only the latest file is remembered, so returning to an earlier one tells everything again.
    if (file != _file) {
        _file = file;
        _told.clear();
    }
    QString lines;
    for (const Omission& omission : skipped) {
        if (_told.insert(omission.subject).second) lines += "\n" + QString::fromStdString(omission.sentence);
    }
    if (lines.isEmpty()) return std::nullopt;
    return "Drawn without:" + lines;
}
