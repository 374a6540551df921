/*
 * Adds up each archive's rounded share of the total, taking the sizes from a single listing of the
 * home folder.
 */
#include "platform/install/download_progress.h"

#include <QFileInfo>
#include <cmath>

namespace install {

int download_percentage(const QDir& home, const std::vector<Archive>& archives, qint64 total_bytes) {
    if (total_bytes <= 0) return 0;
    const QFileInfoList entries = home.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    int percentage = 0;
    for (const Archive& archive : archives) {
        qint64 size = -1;
        for (const QFileInfo& entry : entries) {
            // Matching by prefix also finds the partial file, so "a.zip" already counts while it
            // is still "a.zip.part".
            if (entry.fileName().startsWith(archive.file_name)) size = entry.size();
        }
        // Still -1 means that no file of this archive exists yet.
        if (size < 0) continue;
        // nearbyint in the default rounding mode sends halves to the even neighbour.
        percentage += static_cast<int>(std::nearbyint(static_cast<double>(size) / total_bytes * 100.0));
    }
    return percentage;
}

}  // namespace install
