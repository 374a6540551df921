#pragma once
// Fetching one file over http, https or file with QtNetwork, blocking the calling thread (which runs
// its own event loop meanwhile). For the installation's download worker.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>

class QNetworkAccessManager;

namespace install {

// Polled while a transfer runs; true aborts it.
using Cancelled = std::function<bool()>;

// The size the source announces (HTTP Content-Length, or the file's size), or -1 when it says none.
// Throws InstallError when the source cannot be reached or has no such file.
qint64 remote_size(QNetworkAccessManager& network, const QUrl& url, const Cancelled& cancelled);

// Writes the file to `destination`, through partial_name(destination) while it arrives, and keeps it only
// when its SHA-256 digest is `sha256` (hex). Throws InstallError on any failure (unreachable, not found,
// dropped before its announced size, cancelled, another digest), leaving neither file behind.
void download_file(QNetworkAccessManager& network, const QUrl& url, const QString& destination,
                   const QByteArray& sha256, const Cancelled& cancelled);

// A small file (at most a megabyte) read into memory. Throws InstallError as download_file does.
QByteArray download_small_file(QNetworkAccessManager& network, const QUrl& url, const Cancelled& cancelled);

}  // namespace install
