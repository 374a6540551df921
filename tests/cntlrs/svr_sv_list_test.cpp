/*
 * Checks how a tab-separated SV list travels from a text file into the Reconstruction window. An
 * import takes its path from the scripted file dialog, checks the lines against a table of
 * chromosome sizes and fills the SV box with comma-joined entries. A picked entry is then parsed
 * back into an SV and shown in the window's fields. Each import that should find a file needs its
 * path queued in the modals beforehand.
 */
#include "cntlrs/svr_sv_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/scripted_modals.h"
#include "views/svr_view.h"

namespace {

const sv_list_file::ChromSizes sizes{{"chr3", 198'295'559}, {"chr7", 159'345'973}, {"chr12", 133'275'309}};

class SvrSvListTest : public ::testing::Test {
  protected:
    void SetUp() override { view.init_ui(); }

    // Every call truncates and rewrites the same calls.txt. The QFile closes when it goes out of
    // scope, so the whole text is on disk before an import opens it.
    QString write_list(const QByteArray& text) {
        const QString path = dir.filePath("calls.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QStringList box_entries() const {
        QStringList entries;
        for (int i = 0; i < view.sv_list_box->count(); ++i) entries << view.sv_list_box->itemText(i);
        return entries;
    }

    QTemporaryDir dir;
    ScriptedModals modals;
    SvrView view;
};

TEST_F(SvrSvListTest, AListFillsTheBoxAfterNone) {
    modals.paths.push_back(
        write_list("chr7\tchr12\t+-\t1000000\t2000000\ttranslocation\n"
                   "chr3\tchr3\t-+\t5000000\t9000000\tduplication\n"));
    EXPECT_TRUE(svr_sv_list::import_sv_list(view, sizes));
    EXPECT_EQ(box_entries(), (QStringList{"None", "chr7,chr12,+-,1000000,2000000,translocation",
                                          "chr3,chr3,-+,5000000,9000000,duplication"}));
    ASSERT_EQ(modals.file_requests.size(), 1u);
    EXPECT_EQ(modals.file_requests[0].filter, "Text Files (*.txt)");
    EXPECT_TRUE(modals.messages.empty());
}

TEST_F(SvrSvListTest, ABadListIsRefusedWholeAndTheBoxKeepsItsEntries) {
    modals.paths.push_back(write_list("chr7\tchr12\t+-\t1000000\t2000000\ttranslocation\n"));
    ASSERT_TRUE(svr_sv_list::import_sv_list(view, sizes));
    const QStringList before = box_entries();
    modals.paths.push_back(
        write_list("chr7\tchr12\t+-\t1000000\t2000000\ttranslocation\n"
                   "chr3\tchr3\t-+\t5000000\tnine\tduplication\n"));
    EXPECT_FALSE(svr_sv_list::import_sv_list(view, sizes));
    EXPECT_EQ(box_entries(), before);
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(modals.messages[0].title, "Error!");
    EXPECT_EQ(modals.messages[0].text,
              "Illegal SV file format!\nLine 2 has the position \"nine\", which is not a whole number.");

    // This path is never written, so the open itself fails; it gets the same heading as a
    // malformed line.
    modals.paths.push_back(dir.filePath("absent.txt"));
    EXPECT_FALSE(svr_sv_list::import_sv_list(view, sizes));
    ASSERT_EQ(modals.messages.size(), 2u);
    EXPECT_TRUE(modals.messages[1].text.startsWith("Illegal SV file format!\n"));
    EXPECT_EQ(box_entries(), before);

    EXPECT_FALSE(svr_sv_list::import_sv_list(view, sizes));  // dialog cancelled
    EXPECT_EQ(modals.messages.size(), 2u);
}

TEST_F(SvrSvListTest, PickingAnSvFillsTheFieldsAndStrands) {
    EXPECT_FALSE(svr_sv_list::parse_entry("None"));
    EXPECT_FALSE(svr_sv_list::parse_entry(""));
    const auto sv = svr_sv_list::parse_entry("chr3,chr3,-+,5000000,9000000,duplication");
    ASSERT_TRUE(sv);
    // Set beforehand because an entry carries no extension: showing the SV must leave the user's
    // value alone.
    view.ext->setText("250000");
    svr_sv_list::show_sv(view, *sv);
    EXPECT_EQ(view.chr1_box->currentText(), "chr3");
    EXPECT_EQ(view.chr2_box->currentText(), "chr3");
    EXPECT_EQ(view.bp1->text(), "5000000");
    EXPECT_EQ(view.bp2->text(), "9000000");
    EXPECT_EQ(view.ext->text(), "250000");
    // A checked button means "-" and an unchecked one "+", so "-+" checks the first only.
    EXPECT_TRUE(view.str1->isChecked());
    EXPECT_FALSE(view.str2->isChecked());
    EXPECT_EQ(view.sv_type->text(), "SV Type: duplication");
    EXPECT_EQ(view.strand1->text(), "Strand #1:   -");
    EXPECT_EQ(view.strand2->text(), "Strand #2:   +");
}

}  // namespace
