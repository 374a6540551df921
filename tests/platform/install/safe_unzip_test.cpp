/*
 * Builds small zip archives and checks what unpack_zip writes into an existing target folder. A
 * good archive must reproduce its folders and contents, while one with a symbolic link or an entry
 * that leads out of the target must be refused before the first file is written, so checking
 * entries while extracting them would be too late. The archive lies beside target in the work
 * folder, where an entry that climbs one level too far would show up.
 */
#include "platform/install/safe_unzip.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/install/install_error.h"
#include "support/file_tree.h"
#include "support/zip_writer.h"

namespace {

class SafeUnzipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QDir(work.path()).mkpath("target");
        target = work.filePath("target");
        archive = work.filePath("models.zip");
    }

    QTemporaryDir work;
    QString target;
    QString archive;
};

TEST_F(SafeUnzipTest, KeepsTheArchivesFolderStructure) {
    // No entry names the folder models/corvex/low, so it has to be created from the path of the
    // file inside it. The empty README must appear too.
    ZipWriter(archive)
        .folder("models/")
        .folder("models/corvex/")
        .file("models/corvex/low/CNN-weights.1.h5", "weights")
        .file("models/README", "")
        .close();
    install::unpack_zip(archive, target);
    EXPECT_EQ(tree(target), (QStringList{"models", "models/README", "models/corvex", "models/corvex/low",
                                         "models/corvex/low/CNN-weights.1.h5"}));
    EXPECT_EQ(read_all(target + "/models/corvex/low/CNN-weights.1.h5"), "weights");
}

// Each archive holds one good entry first: a refused archive must not have written even that one.
TEST_F(SafeUnzipTest, RefusesEntriesThatLeaveTheFolderAndWritesNothing) {
    // The nested parent starts inside the folder and still ends above it. Backslashes and a drive
    // letter lead out only on Windows, but must be refused wherever the test runs.
    const std::vector<std::pair<const char*, std::function<void(ZipWriter&)>>> hostile{
        {"parent", [](ZipWriter& zip) { zip.file("../evil.txt", "x"); }},
        {"nested parent", [](ZipWriter& zip) { zip.file("models/../../evil.txt", "x"); }},
        {"bare parent", [](ZipWriter& zip) { zip.file("models/..", "x"); }},
        {"absolute", [](ZipWriter& zip) { zip.file("/tmp/evil.txt", "x"); }},
        {"backslashes", [](ZipWriter& zip) { zip.file("models\\..\\..\\evil.txt", "x"); }},
        {"drive", [](ZipWriter& zip) { zip.file("C:/evil.txt", "x"); }},
        {"symbolic link", [](ZipWriter& zip) { zip.symlink("models/link", "/etc"); }},
    };
    for (const auto& [label, add_hostile] : hostile) {
        SCOPED_TRACE(label);
        ZipWriter zip(archive);
        zip.file("models/good.txt", "good");
        add_hostile(zip);
        zip.close();
        EXPECT_THROW(install::unpack_zip(archive, target), install::InstallError);
        EXPECT_TRUE(tree(target).isEmpty());
        // Both ../evil.txt and models/../../evil.txt would resolve to evil.txt in this folder.
        EXPECT_EQ(tree(work.path()), (QStringList{"models.zip", "target"}));
    }
}

TEST_F(SafeUnzipTest, RefusesMissingTruncatedAndCorruptArchives) {
    // No archive has been written yet, so this is the missing case.
    EXPECT_THROW(install::unpack_zip(archive, target), install::InstallError);

    const std::string content(4000, 'A');
    ZipWriter(archive).file("models/a.txt", content).file("models/b.txt", "b").close();
    const QByteArray whole = read_all(archive);

    // The first half lacks the directory that a zip file keeps at its end.
    write_all(archive, whole.left(whole.size() / 2));
    EXPECT_THROW(install::unpack_zip(archive, target), install::InstallError);
    EXPECT_TRUE(tree(target).isEmpty());

    QByteArray corrupt = whole;
    // Changes the byte at offset 100 of the 4000 in a.txt, which can be found by its text only
    // because it is stored uncompressed. Sizes and directory stay intact, so the checksum alone
    // reveals the damage.
    corrupt[corrupt.indexOf(QByteArray(content.data())) + 100] = 'B';
    write_all(archive, corrupt);
    try {
        install::unpack_zip(archive, target);
        FAIL() << "a damaged entry was accepted";
    } catch (const install::InstallError& error) {
        EXPECT_STREQ(error.what(), "The archive models.zip is damaged: CRC error.");
    }
}

}  // namespace
