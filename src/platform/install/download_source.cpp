/*
 * Chooses the folder address and joins file names to it, refusing other schemes before a request
 * is made.
 */
#include "platform/install/download_source.h"

#include "platform/install/install_error.h"

namespace install {

QUrl download_folder() {
    const QString configured = qEnvironmentVariable("CORVEX_DOWNLOAD_URL");
    // fromUserInput accepts loose spellings, for example a host name without a scheme, which
    // becomes an http address.
    if (!configured.isEmpty()) return QUrl::fromUserInput(configured);
    return QUrl::fromLocalFile(QStringLiteral(CORVEX_DEFAULT_DOWNLOAD_FOLDER));
}

QUrl archive_url(const QUrl& folder, const QString& file_name) {
    const QString scheme = folder.scheme();
    if (!folder.isValid() || (scheme != "http" && scheme != "https" && scheme != "file")) {
        throw InstallError(QString("The download address %1 is not an http, https or file address.")
                               .arg(folder.toString())
                               .toStdString());
    }
    QUrl base = folder;
    // Without the closing slash, resolved() would replace the last segment: "/data/v1" and "a.zip"
    // would give "/data/a.zip".
    if (!base.path().endsWith('/')) base.setPath(base.path() + '/');
    return base.resolved(QUrl(file_name));
}

}  // namespace install
