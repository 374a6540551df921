/*
 * Drives the download functions over http from a loopback server and over file URLs from a
 * temporary folder, expecting the same behaviour from both. The fixture keeps two folders apart:
 * source holds what is offered and home receives the download, so the tree of home shows exactly
 * what a call left behind. Success leaves the finished file under its final name and nothing else,
 * while a failed, cancelled or mismatched download must throw InstallError and leave home empty.
 */
#include "platform/install/file_download.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "platform/install/download_source.h"
#include "platform/install/install_error.h"
#include "support/digest_list.h"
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
        // The digest is passed in upper case, so the comparison must not depend on case. In the
        // second round models.zip from the first is still in home, and the download must succeed
        // all the same.
        install::download_file(network, url, home.filePath("models.zip"), sha256_hex(body).toUpper(), kNever);
        EXPECT_EQ(tree(home.path()), QStringList{"models.zip"});
        EXPECT_EQ(read_all(home.filePath("models.zip")), body);
    }
}

TEST_F(FileDownloadTest, FailuresLeaveNothingBehind) {
    // The true in this resource makes the server break off the connection partway through the
    // body.
    LoopbackHttpServer server(LoopbackHttpServer::Resources{{"/dropped/models.zip", {body, true}}});
    ASSERT_TRUE(server.listening());
    // The file case works because only models.zip was written to source, and the last case counts
    // on nothing listening on port 1 of this machine.
    const std::vector<std::pair<const char*, QUrl>> failing{
        {"not found", server.url("/missing/models.zip")},
        {"dropped mid-body", server.url("/dropped/models.zip")},
        {"no such file", QUrl::fromLocalFile(source.filePath("gene_database.zip"))},
        {"no server", QUrl("http://127.0.0.1:1/models.zip")},
    };
    for (const auto& [label, url] : failing) {
        SCOPED_TRACE(label);
        EXPECT_THROW(
            install::download_file(network, url, home.filePath("models.zip"), sha256_hex(body), kNever),
            install::InstallError);
        // Checked in each round, since home is shared and a leftover would be blamed on the next
        // case.
        EXPECT_TRUE(tree(home.path()).isEmpty());
    }
    // Asking for the size of a missing file must throw as well, not return a number that could
    // pass for a size.
    EXPECT_THROW(install::remote_size(network, server.url("/missing/models.zip"), kNever),
                 install::InstallError);
}

TEST_F(FileDownloadTest, CancellingStopsAndRemovesThePartialFile) {
    const QUrl url = QUrl::fromLocalFile(source.filePath("models.zip"));
    // The URL and the digest are both good, so the callback, which answers true from its first
    // call, is the only reason to fail.
    EXPECT_THROW(install::download_file(network, url, home.filePath("models.zip"), sha256_hex(body),
                                        [] { return true; }),
                 install::InstallError);
    EXPECT_TRUE(tree(home.path()).isEmpty());
}

// An archive that arrives whole but altered is refused and removed, over http as from a folder.
TEST_F(FileDownloadTest, AnotherDigestLeavesNothingBehind) {
    // One byte changes and the length stays 300000, so a size check cannot tell the two apart. The
    // copy is needed because replace alters the array it is called on, and body must keep its
    // digest.
    const QByteArray tampered = QByteArray(body).replace(1000, 1, "x");
    write_all(source.filePath("tampered.zip"), tampered);
    LoopbackHttpServer server(LoopbackHttpServer::Resources{{"/tampered.zip", {tampered}}});
    ASSERT_TRUE(server.listening());
    for (const QUrl& url :
         {server.url("/tampered.zip"), QUrl::fromLocalFile(source.filePath("tampered.zip"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        try {
            install::download_file(network, url, home.filePath("models.zip"), sha256_hex(body), kNever);
            FAIL() << "kept an archive with another digest";
        } catch (const install::InstallError& error) {
            // The message names the archive after the destination, models.zip, although the URL
            // ends in tampered.zip.
            EXPECT_STREQ(error.what(),
                         "The archive models.zip does not match the SHA-256 digest that "
                         "SHA256SUMS lists for it, so it was not kept.");
        }
        EXPECT_TRUE(tree(home.path()).isEmpty());
    }
}

TEST_F(FileDownloadTest, SmallFilesAreReadIntoMemory) {
    write_all(source.filePath("SHA256SUMS"), "list");
    // This is 1048577 bytes, one more than 1 MiB, and must be refused rather than returned cut
    // short.
    write_all(source.filePath("large"), QByteArray((1 << 20) + 1, 'l'));
    EXPECT_EQ(
        install::download_small_file(network, QUrl::fromLocalFile(source.filePath("SHA256SUMS")), kNever),
        "list");
    EXPECT_THROW(install::download_small_file(network, QUrl::fromLocalFile(source.filePath("large")), kNever),
                 install::InstallError);
    EXPECT_THROW(install::download_small_file(network, QUrl::fromLocalFile(source.filePath("none")), kNever),
                 install::InstallError);
}

}  // namespace
