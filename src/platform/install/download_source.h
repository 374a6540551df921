#pragma once
// Where the installation's archives are fetched from: a folder address (http://, https:// or file://)
// taken from CORVEX_DOWNLOAD_URL when set, else the folder where the build put the archives it packed.
#include <QString>
#include <QUrl>

namespace install {

QUrl download_folder();

// The address of `file_name` inside `folder`. Throws InstallError for a scheme other than http, https
// and file.
QUrl archive_url(const QUrl& folder, const QString& file_name);

}  // namespace install
