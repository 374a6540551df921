#include "cntlrs/skipped_notice.h"

std::optional<QString> SkippedNotice::take(const std::vector<std::string>& skipped) {
    if (skipped == _shown) return std::nullopt;
    _shown = skipped;
    if (skipped.empty()) return std::nullopt;
    QString text = "Drawn without:";
    for (const std::string& line : skipped) text += "\n" + QString::fromStdString(line);
    return text;
}
