#pragma once
// The download worker of the first-run installation: fetches the digest list and then every archive from
// the download folder into the home folder, one after the other, keeping an archive only when its SHA-256
// digest is the one listed, and reports once through `trigger`: the success text, or the reason it failed
// (then no archive, complete or partial, is left behind).
#include <QString>
#include <QThread>
#include <QUrl>
#include <vector>

#include "platform/install/archives.h"

namespace install {

class DownloadThread : public QThread {
    Q_OBJECT
  public:
    static constexpr const char* success_text = "Downloaded models and gene database successfully!";

    DownloadThread(const QString& home, const QUrl& folder, const std::vector<Archive>& archives,
                   QObject* parent = nullptr);
    // Stops a running download (removing what it wrote) and waits for the thread.
    ~DownloadThread() override;

  signals:
    // The combined size of all archives before the first byte is fetched; -1 when a source does not say.
    void total_known(qint64 bytes);
    void trigger(const QString& status);

  protected:
    void run() override;

  private:
    void download_all();

    QString home_;
    QUrl folder_;
    std::vector<Archive> archives_;
};

}  // namespace install
