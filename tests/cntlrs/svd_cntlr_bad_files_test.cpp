// Damaged, crafted and foreign files opened through File > Import: each ends with an "Error!" box that names the
// file and the fault, the figure on show stays, and the window goes on working with a good file.
#include <QFile>
#include <QTemporaryDir>

#include "cntlrs/discovery_fixture.h"

namespace {

using namespace discovery_test;

class BadFiles : public DiscoveryTest {
protected:
    HeatMapCanvas* import_by_menu(const QString& path) {
        modals.paths = {path};
        view.imp_cl_action->trigger();
        return figure_widget();
    }
};

TEST_F(BadFiles, EachBadCoolerFileIsExplainedAndTheWindowStaysUsable) {
    QTemporaryDir dir;
    const QString foreign = dir.filePath("notes.cool");
    QFile text(foreign);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("chr1\t0\t1000\n");
    text.close();
    const QString truncated = dir.filePath("truncated.mcool");
    {
        QFile whole(QString::fromStdString(kMcool));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(truncated);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(whole.size() / 3));
    }
    const QString hostile = QString(CORVEX_TEST_DATA_DIR) + "/cooler/hostile/";
    struct Case {
        QString file;
        const char* words;  // what the message says of the fault
    };
    const std::vector<Case> cases = {
        {foreign, ""},
        {truncated, ""},
        {dir.filePath("vanished.mcool"), ""},
        {hostile + "bin_size_half.cool", "bin-size 0.5 is not a positive whole number"},
        {hostile + "bin_size_nan.cool", "bin-size nan is not a positive whole number"},
        {hostile + "chrom_length_huge.cool", "does not make the 20 bins"},
        {hostile + "chrom_offset_short.cool", "does not make the 6 bins"},
        {hostile + "duplicate_chroms.cool", "names two chromosomes \"chr1\""},
        {hostile + "row_too_long.cool", "bin1_offset"},
        {hostile + "many_pixels.cool", "stores fewer; the file is truncated or damaged"},
        {hostile + "many_bins.cool", "stores fewer"},
        {hostile + "float_bin_ids.cool", "non-integer values"},
        {hostile + "unsorted.cool", "is not in Cooler order"},
        {hostile + "lower_triangle.cool", "is not in Cooler order"},
        {hostile + "past_last_bin.cool", "is not in Cooler order"},
        {hostile + "no_level.mcool", "holds no resolution this reader can open"},
    };

    open_hg19(kMcool);
    HeatMapCanvas* shown = figure_widget();
    ASSERT_NE(shown, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(import_by_menu(c.file), shown);
        QStringList messages = take_messages();
        // A file that opens but fails when drawn first says that it lacks the resolution on show.
        if (messages.size() == 2) {
            EXPECT_EQ(messages.takeFirst(), "Warning!: Resolution not found!");
        }
        ASSERT_EQ(messages.size(), 1);
        const std::string error = messages[0].toStdString();
        EXPECT_TRUE(messages[0].startsWith("Error!: ")) << error;
        EXPECT_TRUE(messages[0].contains(QFileInfo(c.file).fileName())) << error;
        EXPECT_TRUE(messages[0].contains(c.words)) << error;
        EXPECT_TRUE(view.isVisible());

        // The window still opens and draws a good file.
        import_by_menu(QString::fromStdString(k2Mb));
        take_messages();  // the 2 Mb map lacks the current resolution: its own notice
        EXPECT_EQ(cntlr.file_path, k2Mb);
        ASSERT_FALSE(model.heatmap1_is_empty());
        shown = figure_widget();
    }
}

}  // namespace
