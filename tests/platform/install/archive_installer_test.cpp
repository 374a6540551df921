/*
 * Runs install_archives on a temporary home that already holds an old model folder and a user's
 * file, then compares the whole file tree with the expected one. The archives lie in home itself,
 * and each pair in kArchives gives a zip name and the top folder its entries belong under.
 * Comparing the full tree also catches leftovers, such as the archives or half-unpacked folders,
 * that a check of single files would miss.
 */
#include "platform/install/archive_installer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/install/install_error.h"
#include "support/file_tree.h"
#include "support/zip_writer.h"

namespace {

const std::vector<install::Archive> kArchives{{"models.zip", "models"},
                                              {"gene_database.zip", "gene_database"}};

class ArchiveInstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QDir(work.path()).mkpath("home/models/old");
        home = work.filePath("home");
        // The old weights sit in a subfolder that the new archive lacks, so merging the folders
        // instead of replacing them would leave models/old in the tree.
        write_all(home + "/models/old/weights.h5", "old weights");
        write_all(home + "/sv_list.txt", "the user's calls");
    }
    void write_good_models() {
        // The __MACOSX entry lies outside the models folder, yet it must be dropped without the
        // archive being refused.
        ZipWriter(home + "/models.zip")
            .file("models/corvex/CNN-weights.1.h5", "new weights")
            .file("__MACOSX/models/._CNN-weights.1.h5", "resource fork")
            .close();
    }

    QTemporaryDir work;
    QString home;
};

TEST_F(ArchiveInstallerTest, ReplacesBothFoldersAndTidiesUp) {
    write_good_models();
    ZipWriter(home + "/gene_database.zip").file("gene_database/ensembl_97_human.sqlite", "genes").close();
    QDir(home).mkpath("__MACOSX/stale");

    install::install_archives(home, kArchives);
    EXPECT_EQ(tree(home), (QStringList{"gene_database", "gene_database/ensembl_97_human.sqlite", "models",
                                       "models/corvex", "models/corvex/CNN-weights.1.h5", "sv_list.txt"}));
    EXPECT_EQ(read_all(home + "/models/corvex/CNN-weights.1.h5"), "new weights");
    EXPECT_EQ(read_all(home + "/sv_list.txt"), "the user's calls");
}

// Whatever goes wrong with the second archive, the first is not installed either, the old models stay,
// both archives are gone and the user's files are untouched.
TEST_F(ArchiveInstallerTest, InstallsNothingWhenAnyArchiveIsRefused) {
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> bad_gene_archives{
        {"zip slip",
         [](const QString& path) {
             ZipWriter(path)
                 .file("gene_database/a.sqlite", "a")
                 .file("gene_database/../../evil.txt", "x")
                 .close();
         }},
        {"truncated",
         [](const QString& path) {
             // Keeping 3000 bytes cuts into the 5000 bytes of content and loses the directory that
             // ends a zip file. This relies on the entry being stored uncompressed.
             ZipWriter(path).file("gene_database/a.sqlite", std::string(5000, 'g')).close();
             write_all(path, read_all(path).left(3000));
         }},
        {"wrong top folder",
         [](const QString& path) { ZipWriter(path).file("genes/a.sqlite", "a").close(); }},
        {"missing", [](const QString&) {}},
    };
    const QStringList before{"models", "models/old", "models/old/weights.h5", "sv_list.txt"};
    for (const auto& [label, write_gene_archive] : bad_gene_archives) {
        SCOPED_TRACE(label);
        // Written anew in each round, because a refused install removes both archives.
        write_good_models();
        write_gene_archive(home + "/gene_database.zip");
        EXPECT_THROW(install::install_archives(home, kArchives), install::InstallError);
        EXPECT_EQ(tree(home), before);
        // Unpacked straight into home, gene_database/../../evil.txt would land one level above it,
        // so the parent folder is searched too.
        EXPECT_EQ(tree(work.path()).filter("evil"), QStringList());
    }
}

}  // namespace
