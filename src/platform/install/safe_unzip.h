#pragma once
// Unpacks a zip archive into a folder, refusing any archive with an entry that would land outside it
// (absolute names, "..", backslashes) or that is a symbolic link or other special file.
#include <QString>

namespace install {

// Every entry is checked before anything is written, so a refused archive leaves `target_folder` as it
// was. Throws InstallError for a refused, missing, corrupt or truncated archive.
void unpack_zip(const QString& archive_path, const QString& target_folder);

}  // namespace install
