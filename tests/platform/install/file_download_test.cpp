#include "platform/install/file_download.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "platform/install/download_source.h"
#include "platform/install/install_error.h"
#include "support/file_tree.h"
#include "support/loopback_http_server.h"

namespace {

const install::Cancelled kNever = [] { return false; };

class FileDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(source.isValid());
        body = QByteArray(300000, 'm');
        write_all(source.filePath("models.zip"), body);
    }

    QTemporaryDir home;
    QTemporaryDir source;
    QByteArray body;
    QNetworkAccessManager network;
};

TEST_F(FileDownloadTest, FetchesOverHttpAndFromAFolder) {
    LoopbackHttpServer server(LoopbackHttpServer::Resources{{"/corvex/explorer/models.zip", {body}}});
    ASSERT_TRUE(server.listening());
    for (const QUrl& folder : {server.url("/corvex/explorer"), QUrl::fromLocalFile(source.path())}) {
        SCOPED_TRACE(folder.toString().toStdString());
        const QUrl url = install::archive_url(folder, "models.zip");
        EXPECT_EQ(install::remote_size(network, url, kNever), body.size());
        install::download_file(network, url, home.filePath("models.zip"), kNever);
        EXPECT_EQ(tree(home.path()), QStringList{"models.zip"});
        EXPECT_EQ(read_all(home.filePath("models.zip")), body);
    }
}

TEST_F(FileDownloadTest, FailuresLeaveNothingBehind) {
    LoopbackHttpServer server(LoopbackHttpServer::Resources{{"/dropped/models.zip", {body, true}}});
    ASSERT_TRUE(server.listening());
    const std::vector<std::pair<const char*, QUrl>> failing{
        {"not found", server.url("/missing/models.zip")},
        {"dropped mid-body", server.url("/dropped/models.zip")},
        {"no such file", QUrl::fromLocalFile(source.filePath("gene_database.zip"))},
        {"no server", QUrl("http://127.0.0.1:1/models.zip")},
    };
    for (const auto& [label, url] : failing) {
        SCOPED_TRACE(label);
        EXPECT_THROW(install::download_file(network, url, home.filePath("models.zip"), kNever),
                     install::InstallError);
        EXPECT_TRUE(tree(home.path()).isEmpty());
    }
    EXPECT_THROW(install::remote_size(network, server.url("/missing/models.zip"), kNever),
                 install::InstallError);
}

TEST_F(FileDownloadTest, CancellingStopsAndRemovesThePartialFile) {
    const QUrl url = QUrl::fromLocalFile(source.filePath("models.zip"));
    EXPECT_THROW(install::download_file(network, url, home.filePath("models.zip"), [] { return true; }),
                 install::InstallError);
    EXPECT_TRUE(tree(home.path()).isEmpty());
}

}  // namespace
