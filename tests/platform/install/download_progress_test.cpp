/*
 * Writes files of set sizes into a temporary folder and checks the percentage derived from them,
 * where an archive counts under its final name or with .part added.
 */
#include "platform/install/download_progress.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/file_tree.h"

namespace {

const std::vector<install::Archive> kArchives{{"models.zip", "models"},
                                              {"gene_database.zip", "gene_database"}};

TEST(DownloadProgressTest, EachShareIsRoundedHalfToEvenThenAdded) {
    struct Case {
        const char* label;
        std::vector<std::pair<QString, int>> files;  // name, size in bytes
        qint64 total;
        int percentage;
    };
    // Of 800 bytes, 100 are 12.5 %, which rounds to 12, so two such files give 24 and not the 25
    // of a single rounding at the end. 300 bytes are 37.5 % and round to 38; with 500 bytes, 62.5
    // % rounded to 62, the sum is 100.
    const std::vector<Case> cases{
        {"nothing yet", {}, 800, 0},
        {"models being written", {{"models.zip.part", 100}}, 800, 12},
        {"two halves round down to even", {{"models.zip", 100}, {"gene_database.zip.part", 100}}, 800, 24},
        {"a half rounds up to even", {{"models.zip", 300}}, 800, 38},
        {"both complete", {{"models.zip", 500}, {"gene_database.zip", 300}}, 800, 100},
        {"other files do not count", {{"sv_list.txt", 400}, {"old_models.zip", 400}}, 800, 0},
        {"total not known", {{"models.zip", 100}}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        for (const auto& [name, size] : c.files) write_all(home.filePath(name), QByteArray(size, 'z'));
        EXPECT_EQ(install::download_percentage(QDir(home.path()), kArchives, c.total), c.percentage);
    }
}

}  // namespace
