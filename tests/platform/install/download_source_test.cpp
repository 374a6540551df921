/*
 * Checks that an environment variable decides the download folder, with a local folder as
 * fallback, and that an ftp address is refused.
 */
#include "platform/install/download_source.h"

#include <gtest/gtest.h>

#include "platform/install/install_error.h"

namespace {

TEST(DownloadSourceTest, FolderComesFromTheEnvironmentElseTheBuild) {
    // The variable belongs to the whole process, so its value is kept and put back for later
    // tests.
    const QByteArray saved = qgetenv("CORVEX_DOWNLOAD_URL");
    qputenv("CORVEX_DOWNLOAD_URL", "https://example.org/corvex/explorer");
    EXPECT_EQ(install::archive_url(install::download_folder(), "gene_database.zip"),
              QUrl("https://example.org/corvex/explorer/gene_database.zip"));
    qunsetenv("CORVEX_DOWNLOAD_URL");
    EXPECT_TRUE(install::download_folder().isLocalFile());
    EXPECT_THROW(install::archive_url(QUrl("ftp://example.org/x"), "models.zip"), install::InstallError);
    if (!saved.isEmpty()) qputenv("CORVEX_DOWNLOAD_URL", saved);
}

}  // namespace
