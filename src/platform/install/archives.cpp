/*
 * Names the partial file of a download and deletes archives along with their partials, ignoring
 * the result of each removal because a file may well be absent.
 */
#include "platform/install/archives.h"

#include <QFile>

namespace install {

QString partial_name(const QString& file_name) { return file_name + ".part"; }

void remove_archives(const QDir& home, const std::vector<Archive>& archives) {
    for (const Archive& archive : archives) {
        QFile::remove(home.filePath(archive.file_name));
        QFile::remove(home.filePath(partial_name(archive.file_name)));
    }
}

}  // namespace install
