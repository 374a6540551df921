/*
 * Makes blocking calls out of QtNetwork's asynchronous replies. Each public function starts a
 * request, sits in wait_for until the reply finishes, and lets check_reply turn a stop or a
 * network error into an InstallError. Content arrives through readyRead handlers that run inside
 * the event loop of wait_for, on the calling thread, so they share local variables with the
 * function without locks.
 */
#include "platform/install/file_download.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

#include "platform/install/archive_digests.h"
#include "platform/install/archives.h"
#include "platform/install/install_error.h"

namespace install {
namespace {

// A server that sends nothing for this long counts as gone.
constexpr int kStallTimeoutMs = 30000;
constexpr int kCancelPollMs = 100;
constexpr qint64 kSmallFileBytes = qint64{1} << 20;

QNetworkRequest make_request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kStallTimeoutMs);
    return request;
}

// Runs an event loop until the reply finishes, aborting it once `cancelled` says so.
void wait_for(QNetworkReply& reply, const Cancelled& cancelled) {
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Aborting makes the reply emit finished, which ends the loop below.
        if (cancelled()) reply.abort();
    });
    poll.start(kCancelPollMs);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never end.
    if (!reply.isFinished()) loop.exec();
}

InstallError failure(const QUrl& url, const QString& why) {
    return InstallError(QString("Cannot download %1: %2.").arg(url.toDisplayString(), why).toStdString());
}

void check_reply(const QNetworkReply& reply, const QUrl& url, const Cancelled& cancelled) {
    // Asked first, because an aborted reply also carries an error, and that text would hide the
    // real reason.
    if (cancelled()) throw failure(url, "the download was stopped");
    if (reply.error() != QNetworkReply::NoError) throw failure(url, reply.errorString());
}

qint64 announced_size(const QNetworkReply& reply) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

}  // namespace

qint64 remote_size(QNetworkAccessManager& network, const QUrl& url, const Cancelled& cancelled) {
    // A HEAD request brings the headers without the content. The caller owns the reply, hence the
    // unique_ptr.
    const std::unique_ptr<QNetworkReply> reply(network.head(make_request(url)));
    wait_for(*reply, cancelled);
    check_reply(*reply, url, cancelled);
    return announced_size(*reply);
}

void download_file(QNetworkAccessManager& network, const QUrl& url, const QString& destination,
                   const QByteArray& sha256, const Cancelled& cancelled) {
    QFile part(QFileInfo(destination).dir().filePath(partial_name(QFileInfo(destination).fileName())));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw InstallError(
            QString("Cannot write %1: %2.").arg(part.fileName(), part.errorString()).toStdString());
    }
    // Deletes the partial file on every way out that has not set `keep`, which includes each throw
    // below.
    struct RemoveUnlessKept {
        QFile& file;
        bool keep = false;
        ~RemoveUnlessKept() {
            if (!keep) file.remove();
        }
    } guard{part};

    const std::unique_ptr<QNetworkReply> reply(network.get(make_request(url)));
    QCryptographicHash digest(QCryptographicHash::Sha256);
    bool write_failed = false;
    const auto write_available = [&] {
        const QByteArray chunk = reply->readAll();
        digest.addData(chunk);
        // After a failed write, later chunks are still drained but no longer written.
        if (!write_failed && part.write(chunk) != chunk.size()) {
            write_failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, write_available);
    wait_for(*reply, cancelled);
    // Picks up what arrived after the last readyRead.
    write_available();
    part.close();
    // Comes before check_reply because the abort above leaves a network error that would mask the
    // disk error.
    if (write_failed) {
        throw InstallError(
            QString("Cannot write %1: %2.").arg(part.fileName(), part.errorString()).toStdString());
    }
    check_reply(*reply, url, cancelled);
    // Catches a short transfer with a clearer message than a wrong digest would give, such as 600
    // of 1000 bytes. Without an announced size the digest alone decides.
    const qint64 expected = announced_size(*reply);
    if (expected >= 0 && part.size() != expected) {
        throw failure(url, QString("the transfer ended after %1 of %2 bytes").arg(part.size()).arg(expected));
    }
    if (digest.result().toHex() != sha256.toLower()) {
        throw InstallError(
            QString("The archive %1 does not match the SHA-256 digest that %2 lists for it, so "
                    "it was not kept.")
                .arg(QFileInfo(destination).fileName(), digest_list_name)
                .toStdString());
    }
    // QFile::rename does not overwrite, so an earlier file must go; it is given up only now that
    // the new content has matched its digest.
    QFile::remove(destination);
    if (!part.rename(destination)) {
        throw InstallError(QString("Cannot move %1 into place.").arg(destination).toStdString());
    }
    // After the rename `part` refers to the destination, so without this the guard would delete
    // the finished file.
    guard.keep = true;
}

QByteArray download_small_file(QNetworkAccessManager& network, const QUrl& url, const Cancelled& cancelled) {
    const std::unique_ptr<QNetworkReply> reply(network.get(make_request(url)));
    QByteArray content;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        content += reply->readAll();
        // Stops an oversized reply early instead of collecting it all; exactly 1048576 bytes still
        // pass.
        if (content.size() > kSmallFileBytes) reply->abort();
    });
    wait_for(*reply, cancelled);
    content += reply->readAll();
    // Tested before check_reply, which would otherwise report only the abort.
    if (content.size() > kSmallFileBytes) throw failure(url, "it is larger than a megabyte");
    check_reply(*reply, url, cancelled);
    return content;
}

}  // namespace install
