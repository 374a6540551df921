#pragma once
// Puts downloaded archives in place: all are unpacked into a temporary folder inside the home folder
// first and their top folders moved in only when every archive unpacked, so a refused or damaged
// archive, or a crash half-way, never leaves a half-installed folder.
#include <QString>
#include <vector>

#include "platform/install/archives.h"

namespace install {

// Replaces each archive's folder in `home` with the archive's own, then removes the archives and any
// "__MACOSX" folder. On failure nothing is installed, the archives are removed and the rest of `home` is
// untouched; throws InstallError.
void install_archives(const QString& home, const std::vector<Archive>& archives);

}  // namespace install
