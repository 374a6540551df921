#pragma once
// The archives of the first-run installation: each is fetched as `file_name` into the home folder and
// holds one top folder, `folder`, that lands in the home folder.
#include <QDir>
#include <QString>
#include <vector>

namespace install {

struct Archive {
    QString file_name;
    QString folder;
};

// While a download runs the file lies under this name, so an interrupted transfer never looks complete.
QString partial_name(const QString& file_name);

// Removes each archive and its partial download from `home`, where present.
void remove_archives(const QDir& home, const std::vector<Archive>& archives);

}  // namespace install
