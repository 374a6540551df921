/*
 * Runs the download on its own thread, with run() turning the outcome of download_all() into a
 * single status signal. The digest list comes first, then the size of each archive, then the
 * total, and only then the archives themselves. A request to interrupt the thread reaches each
 * transfer through one shared callback.
 */
#include "platform/install/download_thread.h"

#include <QDir>
#include <QNetworkAccessManager>

#include "platform/install/archive_digests.h"
#include "platform/install/download_source.h"
#include "platform/install/file_download.h"
#include "platform/install/install_error.h"

namespace install {

DownloadThread::DownloadThread(const QString& home, const QUrl& folder, const std::vector<Archive>& archives,
                               QObject* parent)
    : QThread(parent), home_(home), folder_(folder), archives_(archives) {}

DownloadThread::~DownloadThread() {
    // Asking first keeps the wait short; the wait itself is needed because run() still reads the
    // members.
    requestInterruption();
    wait();
}

void DownloadThread::run() {
    try {
        download_all();
        emit trigger(success_text);
    } catch (const InstallError& error) {
        // Archives completed before the failure go too; download_file clears up only after itself.
        remove_archives(QDir(home_), archives_);
        emit trigger(QString::fromStdString(error.what()));
    }
}

void DownloadThread::download_all() {
    // Created here because a network manager must be used in the thread it belongs to.
    QNetworkAccessManager network;
    const Cancelled cancelled = [this] { return isInterruptionRequested(); };
    const std::map<QString, QByteArray> digests =
        parse_digest_list(download_small_file(network, archive_url(folder_, digest_list_name), cancelled));
    std::vector<QUrl> urls;
    qint64 total = 0;
    for (const Archive& archive : archives_) {
        urls.push_back(archive_url(folder_, archive.file_name));
        const qint64 size = remote_size(network, urls.back(), cancelled);
        // One unknown size spoils the sum for good: sizes 100, -1 and 50 give totals 100, -1 and
        // -1.
        total = (size < 0 || total < 0) ? -1 : total + size;
    }
    emit total_known(total);
    const QDir home(home_);
    for (std::size_t i = 0; i < archives_.size(); ++i) {
        // The digest is looked up before the call starts, so an archive missing from the list is
        // not fetched.
        download_file(network, urls[i], home.filePath(archives_[i].file_name),
                      listed_digest(digests, archives_[i].file_name), cancelled);
    }
}

}  // namespace install
