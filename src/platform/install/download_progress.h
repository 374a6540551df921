#pragma once
// The percentage of the installation's download shown in the progress window, measured from the sizes
// of the archives on disk (complete or still being written) against the total announced by the server.
#include <QDir>
#include <QtGlobal>
#include <vector>

#include "platform/install/archives.h"

namespace install {

// Each archive's share is rounded on its own, halves to even (12.5 % + 12.5 % shows as 24 %); the
// entry counted for an archive is the last one listed whose name begins with its file name.
// 0 while the total is unknown (0 or negative).
int download_percentage(const QDir& home, const std::vector<Archive>& archives, qint64 total_bytes);

}  // namespace install
