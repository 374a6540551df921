// The loop list as BEDPE: the conversion line by line, and File > "Export Loop List as BEDPE" of the
// Reconstruction window through the modal seam, with each fault reported in the window.
#include "cntlrs/bedpe_export.h"

#include <QAction>

#include "cntlrs/loop_call.h"
#include "cntlrs/reconstruction_fixture.h"

namespace {

using namespace reconstruction_test;

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LoopBedpe, AnchorsKeepTheirPlacesAndDistanceAndLabelFollowTheStrands) {
    struct Case {
        const char* list;
        const char* bedpe;  // nullptr when refused
        const char* reason;
    };
    const Case cases[] = {
        {"", "", ""},
        {"chr1\t100\t110\tchr1\t200\t210\t100\t0\n",
         "chr1\t100\t110\tchr1\t200\t210\tloop1\t.\t.\t.\t100\t0\n", ""},
        // Blank lines (also Windows line ends) are skipped and do not count as loops; a last line needs no
        // end.
        {"chr1\t100\t110\tchr1\t200\t210\t100\t0\r\n\nchr1\t0\t10\tchr2\t50\t60\t300\t1",
         "chr1\t100\t110\tchr1\t200\t210\tloop1\t.\t.\t.\t100\t0\n"
         "chr1\t0\t10\tchr2\t50\t60\tloop2\t.\t.\t.\t300\t1\n",
         ""},
        {"chr1\t100\t110\tchr1\t200\t210\t100\t0\nchr1\t100\t110\n", nullptr,
         "Line 2 of the loop list has 3 fields instead of 8."},
        {"chr1\t100\t110\tchr1\tabc\t210\t100\t0\n", nullptr,
         "Line 1 of the loop list has \"abc\" where a whole number belongs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.bedpe) {
            EXPECT_EQ(bedpe_export::loop_bedpe_text(c.list), c.bedpe);
            continue;
        }
        try {
            bedpe_export::loop_bedpe_text(c.list);
            ADD_FAILURE() << "accepted";
        } catch (const bedpe_export::BadLoopLine& error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
    }
}

using LoopBedpeJourney = ReconstructionTest;

TEST_F(LoopBedpeJourney, TheLoopListIsSavedAsBedpeAndEachFaultIsReported) {
    const fs::path list = home.dir() / library::DEFAULT_CL_LIST_NAME;
    const QString list_text = QString::fromStdString(list.string());

    // No loops called yet.
    view.export_loop_action->trigger();
    EXPECT_EQ(take_messages(),
              QStringList{"Warning!: There is no loop list " + list_text + " yet: call loops first."});
    EXPECT_TRUE(modals.file_requests.empty());

    // The list as "Call Loop" writes it; the name typed without an extension gets ".bedpe".
    loop_call::write_loop_list(list, {{"chr1", 990000, 1000000, "chr2", 1300000, 1310000, 110000, 1},
                                      {"chr2", 1500000, 1510000, "chr2", 1700000, 1710000, 200000, 0}});
    modals.paths = {QString::fromStdString((home.dir() / "loops").string())};
    view.export_loop_action->trigger();
    EXPECT_TRUE(no_messages());
    ASSERT_EQ(modals.file_requests.size(), 1u);
    EXPECT_TRUE(modals.file_requests[0].save);
    EXPECT_EQ(modals.file_requests[0].filter, "BEDPE Files (*.bedpe)");
    EXPECT_TRUE(modals.file_requests[0].directory.endsWith("crestova_loop_list.bedpe"));
    const std::string bedpe =
        "chr1\t990000\t1000000\tchr2\t1300000\t1310000\tloop1\t.\t.\t.\t110000\t1\n"
        "chr2\t1500000\t1510000\tchr2\t1700000\t1710000\tloop2\t.\t.\t.\t200000\t0\n";
    EXPECT_EQ(read_text(home.dir() / "loops.bedpe"), bedpe);

    // Cancelling the dialog writes nothing; a folder that does not exist is reported.
    view.export_loop_action->trigger();
    EXPECT_TRUE(no_messages());
    const fs::path nowhere = home.dir() / "missing" / "loops.bedpe";
    modals.paths = {QString::fromStdString(nowhere.string())};
    view.export_loop_action->trigger();
    const QStringList refused = take_messages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith("Error!: The BEDPE file " + QString::fromStdString(nowhere.string()) +
                                      " cannot be written: "))
        << refused[0].toStdString();
    EXPECT_FALSE(fs::exists(nowhere));

    // A damaged list names its line before any dialog opens; the earlier export stays as it was.
    std::ofstream(list, std::ios::app) << "chr1\t5\n";
    const std::size_t dialogs = modals.file_requests.size();
    view.export_loop_action->trigger();
    EXPECT_EQ(take_messages(),
              QStringList{"Error!: " + list_text + ": Line 3 of the loop list has 2 fields instead of 8."});
    EXPECT_EQ(modals.file_requests.size(), dialogs);
    EXPECT_EQ(read_text(home.dir() / "loops.bedpe"), bedpe);
}

}  // namespace
