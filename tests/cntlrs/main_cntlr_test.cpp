/*
 * Runs the main controller with real windows for both modes, in a temporary home and with
 * ScriptedModals in place of real dialogs. ShellTest connects the models, views and controllers
 * and passes the home and the download source through environment variables, so a test that wants
 * another source sets it before launch(). Launching with the models or the gene database missing
 * starts an installation; FirstRunTest packs small archives for it and records the progress
 * window's titles and values. FailedFirstRunTest repeats that with one bad source per parameter,
 * and the remaining tests cover windows, mode switching and message boxes.
 */
#include "cntlrs/main_cntlr.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "cntlrs/svd_cntlr.h"
#include "cntlrs/svr_cntlr.h"
#include "models/main_model.h"
#include "models/svd_model.h"
#include "models/svr_model.h"
#include "support/digest_list.h"
#include "support/file_tree.h"
#include "support/loopback_http_server.h"
#include "support/scripted_modals.h"
#include "support/zip_writer.h"
#include "utilities/library/settings.h"
#include "views/main_view.h"
#include "views/svd_view.h"
#include "views/svr_view.h"

namespace {

// Counts the files each mode is asked to open, without reading them.
template <typename Base>
class CountingCntlr : public Base {
  public:
    // Stands in for the real opening, so paths such as "/data/sample.mcool" need not exist.
    // file_path is still set, because switching modes carries the held file over. The this-> is
    // required: file_path belongs to a base that depends on the template parameter and would not
    // be found by its bare name.
    void check_cooler_file(const std::string& path) override {
        opened.push_back(path);
        this->file_path = path;
    }
    std::vector<std::string> opened;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(source.isValid());
        saved_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Installations started here fetch from the test's own folder, empty unless a test fills it.
        use_source(QUrl::fromLocalFile(source.path()));
        library::set_application_dir(CORVEX_SOURCE_DIR);
        // The palette is shared by the whole process. Clearing it lets the launch test see that
        // launch() fills it, not an earlier test.
        library::HEATMAP_COLOR.clear();
        shell.set_dual_mode_model(&svd_model, &svr_model);
        shell.set_dual_mode_view(&svd_view, &svr_view);
        shell.set_dual_mode_cntlr(&svd_cntlr, &svr_cntlr);
        shell.set_model(&main_model);
        shell.set_view(&main_view);
    }
    void TearDown() override {
        qputenv("HOME", saved_home);
        qunsetenv("CORVEX_DOWNLOAD_URL");
    }
    // The last call before the installation starts wins: SetUp names the local folder, and a test
    // may replace it with a server's address.
    static void use_source(const QUrl& folder) { qputenv("CORVEX_DOWNLOAD_URL", folder.toString().toUtf8()); }

    // Members are destroyed in reverse order, so the two folders, declared first, outlast the
    // windows and controllers that use them.
    QTemporaryDir home;
    QTemporaryDir source;
    QByteArray saved_home;
    ScriptedModals modals;
    MainModel main_model;
    MainView main_view;
    MainCntlr shell;
    SvdModel svd_model;
    SvdView svd_view;
    CountingCntlr<SvdCntlr> svd_cntlr;
    SvrModel svr_model;
    SvrView svr_view;
    CountingCntlr<SvrCntlr> svr_cntlr;
};

TEST_F(ShellTest, LaunchPreparesHomePaletteAndGeneBox) {
    shell.launch();
    EXPECT_TRUE(QDir(home.filePath("Corvex Explorer")).exists());
    EXPECT_EQ(library::HEATMAP_COLOR, library::DEFAULT_HEATMAP_COLOR());
    EXPECT_TRUE(main_view.isVisible());
    // Neither models nor gene database exist yet: the installation starts at once.
    EXPECT_TRUE(main_view.progress->isVisible());

    QComboBox* box = svd_view.gene_box;
    ASSERT_EQ(box->count(), static_cast<int>(library::GENE_LIST.size()) + 1);
    EXPECT_EQ(box->itemText(0), "None");
    EXPECT_TRUE(std::is_sorted(library::GENE_LIST.begin(), library::GENE_LIST.end()));
    auto* items = qobject_cast<QStandardItemModel*>(box->model());
    const int myc = box->findText("MYC");
    const int tp53 = box->findText("TP53");
    // findText() answers -1 for a missing text, and item(-1) would be null, so both indices are
    // checked before they are used.
    ASSERT_GT(myc, 0);
    ASSERT_GT(tp53, 0);
    EXPECT_EQ(items->item(myc)->foreground().color(), QColor("#FF3333"));
    EXPECT_NE(items->item(tp53)->foreground().color(), QColor("#FF3333"));
    EXPECT_EQ(box->itemText(1), QString::fromStdString(library::GENE_LIST.front()));
}

TEST_F(ShellTest, NoInstallationWhenModelsAndGenesArePresent) {
    // Empty folders are enough: the check looks for the folders, not for files inside them.
    QDir(home.path()).mkpath("Corvex Explorer/models");
    QDir(home.path()).mkpath("Corvex Explorer/gene_database");
    shell.launch();
    EXPECT_FALSE(main_view.progress->isVisible());
}

// First runs against archives made here: models with a "__MACOSX" folder as macOS packers add it.
class FirstRunTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        QObject::connect(main_view.progress, &QWidget::windowTitleChanged,
                         [this](const QString& title) { titles << title; });
        QObject::connect(main_view.progress, &QProgressBar::valueChanged,
                         [this](int value) { values << value; });
        ZipWriter(source.filePath("models.zip"))
            .file("models/corvex/low/CNN-weights.1.h5", std::string(200000, 'w'))
            .file("__MACOSX/models/._CNN-weights.1.h5", "fork")
            .close();
        ZipWriter(source.filePath("gene_database.zip"))
            .file("gene_database/ensembl_97_human.sqlite", "genes")
            .close();
        // Comes after both archives are closed, since the digests must be those of the finished
        // files.
        write_digest_list(source.path());
    }
    QString installed() const { return home.filePath("Corvex Explorer"); }
    QByteArray archive(const QString& name) const { return read_all(source.filePath(name)); }
    // Runs the installation until it reports; a stuck one fails the test instead of hanging it.
    void install() {
        shell.launch();
        ASSERT_TRUE(main_view.progress->isVisible());
        // qWaitFor() keeps processing events while it waits, up to 20 seconds. It ends at the
        // first message, so a second install() needs the list cleared beforehand, or it would stop
        // waiting at once on the old message.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !modals.messages.empty(); }, 20000));
        // Anything reported twice would arrive now.
        QTest::qWait(100);
    }

    // In the order tree() lists them, folders included. The "__MACOSX" entry has no place here: it
    // is packed but must not be installed.
    const QStringList installed_tree{
        "gene_database",     "gene_database/ensembl_97_human.sqlite", "models", "models/corvex",
        "models/corvex/low", "models/corvex/low/CNN-weights.1.h5"};
    QStringList titles;
    QList<int> values;
};

TEST_F(FirstRunTest, InstallsFromAServerIntoAnEmptyHome) {
    LoopbackHttpServer server(LoopbackHttpServer::Resources{
        {"/corvex/explorer/SHA256SUMS", {archive("SHA256SUMS")}},
        {"/corvex/explorer/models.zip", {archive("models.zip")}},
        {"/corvex/explorer/gene_database.zip", {archive("gene_database.zip")}}});
    use_source(server.url("/corvex/explorer"));
    install();

    EXPECT_EQ(tree(installed()), installed_tree);
    EXPECT_EQ(read_all(installed() + "/models/corvex/low/CNN-weights.1.h5"), QByteArray(200000, 'w'));
    // An ASSERT inside install() leaves only that helper, so the count is checked here before the
    // first message is read.
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Done!");
    EXPECT_EQ(modals.messages[0].text, "Installing models and gene database successfully!");
    EXPECT_EQ(modals.messages[0].icon, QMessageBox::Information);
    EXPECT_FALSE(main_view.progress->isVisible());
    EXPECT_TRUE(titles.contains("Downloading models and gene database..."));
    // Taken from the "done" title to the end, so a title repeated or added after the installation
    // began would make the lists differ.
    EXPECT_EQ(titles.mid(titles.indexOf("Downloading models and gene database done.")),
              (QStringList{"Downloading models and gene database done.",
                           "Installing models and gene database..."}));
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 100);
}

TEST_F(FirstRunTest, OnlyTheGeneDatabaseMissingReinstallsBoth) {
    // The models folder exists, so the missing gene database alone triggers the installation.
    // models/stale must vanish, since the folder is replaced rather than merged, while the user's
    // sv_list.txt beside it stays.
    QDir(home.path()).mkpath("Corvex Explorer/models/stale");
    write_all(installed() + "/sv_list.txt", "calls");
    install();
    EXPECT_EQ(tree(installed()), installed_tree + QStringList{"sv_list.txt"});
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Done!");
}

// A refused archive leaves the gene database missing, so the next start fetches again and installs.
TEST_F(FirstRunTest, TheStartAfterARefusedArchiveInstalls) {
    const QByteArray packed = archive("models.zip");
    // The copy keeps packed intact for the second run. "lol" is as long as "low", so the archive
    // keeps its layout, and the digest list is left alone so that the digest no longer matches.
    write_all(source.filePath("models.zip"),
              QByteArray(packed).replace("models/corvex/low", "models/corvex/lol"));
    install();
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Warning!");
    EXPECT_TRUE(tree(installed()).isEmpty());

    write_all(source.filePath("models.zip"), packed);
    modals.messages.clear();
    install();
    EXPECT_EQ(tree(installed()), installed_tree);
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Done!");
}

// One way for a first run to fail. source runs inside the test body, after SetUp has packed the
// archives, so it may rewrite them; label becomes the suffix of the test's name and so may hold
// only letters, digits and underscores.
struct FailedRun {
    const char* label;
    // Prepares the source and returns its address.
    std::function<QUrl(const QString& source, const LoopbackHttpServer& server)> source;
    QString reason;  // part of the reported reason
};

class FailedFirstRunTest : public FirstRunTest, public ::testing::WithParamInterface<FailedRun> {};

// The reason is in the window title and a warning; the user's files and the old models stay, nothing
// of the download or the archives is left, and the gene database is still missing, so the next start
// tries again.
TEST_P(FailedFirstRunTest, ReportsAndLeavesTheHomeAsItWas) {
    const QByteArray tampered = archive("models.zip").replace("models/corvex/low", "models/corvex/lol");
    // Three addresses, each failing in its own way: the first lacks gene_database.zip, the second
    // breaks off while sending it, the third serves an altered models.zip under the original
    // digest list. The bodies are read here, before source() can change the folder.
    LoopbackHttpServer server(
        LoopbackHttpServer::Resources{{"/only-models/SHA256SUMS", {archive("SHA256SUMS")}},
                                      {"/only-models/models.zip", {archive("models.zip")}},
                                      {"/dropped/SHA256SUMS", {archive("SHA256SUMS")}},
                                      {"/dropped/models.zip", {archive("models.zip")}},
                                      {"/dropped/gene_database.zip", {archive("gene_database.zip"), true}},
                                      {"/tampered/SHA256SUMS", {archive("SHA256SUMS")}},
                                      {"/tampered/models.zip", {tampered}},
                                      {"/tampered/gene_database.zip", {archive("gene_database.zip")}}});
    QDir(home.path()).mkpath("Corvex Explorer/models/old");
    write_all(installed() + "/sv_list.txt", "calls");
    use_source(GetParam().source(source.path(), server));
    install();

    // models/old must survive in every case, so the old models may not be lost before the new
    // archives have been fetched, checked and read.
    EXPECT_EQ(tree(installed()), (QStringList{"models", "models/old", "sv_list.txt"}));
    EXPECT_EQ(tree(home.path()).filter("evil"), QStringList());
    EXPECT_EQ(tree(home.path()).filter(".part"), QStringList());
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Warning!");
    EXPECT_EQ(modals.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(modals.messages[0].text.contains(GetParam().reason)) << modals.messages[0].text.toStdString();
    EXPECT_TRUE(main_view.progress->windowTitle().contains(GetParam().reason));
    EXPECT_FALSE(main_view.progress->isVisible());
}

// The last lambda names each test after its label, as in
// Failures/FailedFirstRunTest.ReportsAndLeavesTheHomeAsItWas/ZipSlip. Where an archive is spoiled,
// writing or not writing the digest list anew decides which check has to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedFirstRunTest,
    ::testing::Values(
        FailedRun{"NotFound",
                  [](const QString&, const LoopbackHttpServer& server) { return server.url("/only-models"); },
                  "Not Found"},
        FailedRun{"DroppedMidBody",
                  [](const QString&, const LoopbackHttpServer& server) { return server.url("/dropped"); },
                  "gene_database.zip"},
        FailedRun{"MissingFolder",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      // The folder does not exist, and the reason names the digest list, which is
                      // therefore asked for before the archives.
                      return QUrl::fromLocalFile(folder + "/nowhere");
                  },
                  "nowhere/SHA256SUMS"},
        FailedRun{"ZipSlip",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      // Replaces the archive SetUp packed. From gene_database the second entry
                      // goes up three levels, which is two above the folder that holds
                      // gene_database.
                      ZipWriter(folder + "/gene_database.zip")
                          .file("gene_database/ensembl_97_human.sqlite", "genes")
                          .file("gene_database/../../../evil.txt", "escaped")
                          .close();
                      // With the new digest listed, the digest check passes and the refusal has to
                      // come from the entry's path.
                      write_digest_list(folder);
                      return QUrl::fromLocalFile(folder);
                  },
                  "outside its folder"},
        FailedRun{"Truncated",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      const QString path = folder + "/models.zip";
                      // A ZIP file keeps its directory at the end, so the first 1000 bytes alone
                      // cannot be opened.
                      write_all(path, read_all(path).left(1000));
                      // Listed anew, so the cut archive gets past the digest check and fails in
                      // reading.
                      write_digest_list(folder);
                      return QUrl::fromLocalFile(folder);
                  },
                  "models.zip cannot be read"},
        // The digests listed are those of the archives the build packed; one of them was altered since.
        FailedRun{"TamperedInAFolder",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      const QString path = folder + "/gene_database.zip";
                      // Same length, other bytes; SHA256SUMS is not rewritten, so it still lists
                      // the digest from before the change.
                      write_all(path, read_all(path).replace("ensembl_97", "ensembl_98"));
                      return QUrl::fromLocalFile(folder);
                  },
                  "The archive gene_database.zip does not match the SHA-256 digest that SHA256SUMS lists"},
        FailedRun{"TamperedOnAServer",
                  [](const QString&, const LoopbackHttpServer& server) { return server.url("/tampered"); },
                  "The archive models.zip does not match the SHA-256 digest that SHA256SUMS lists"},
        FailedRun{"DigestListMissing",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      QFile::remove(folder + "/SHA256SUMS");
                      return QUrl::fromLocalFile(folder);
                  },
                  "SHA256SUMS"},
        FailedRun{"DigestMissingFromTheList",
                  [](const QString& folder, const LoopbackHttpServer&) {
                      // Both archives are unaltered here; only the list is short of one line, and
                      // a missing digest counts as a refusal, not as permission to skip the check.
                      write_all(folder + "/SHA256SUMS", digest_list(folder, {"models.zip"}));
                      return QUrl::fromLocalFile(folder);
                  },
                  "SHA256SUMS lists no SHA-256 digest for gene_database.zip."}),
    [](const ::testing::TestParamInfo<FailedRun>& info) { return std::string(info.param.label); });

TEST_F(ShellTest, EntranceWindowIsAFixedSquareThirdOfTheScreen) {
    shell.launch();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int side = available.width() / 3;
    EXPECT_EQ(main_view.size(), QSize(side, side));
    EXPECT_EQ(main_view.minimumSize(), main_view.maximumSize());
    EXPECT_EQ(main_view.windowTitle(), "Corvex Explorer");
    EXPECT_EQ(main_view.svd_mode->text(), "Discovery Mode");
    EXPECT_EQ(main_view.svr_mode->text(), "Reconstruction Mode");
}

TEST_F(ShellTest, ButtonsOpenModesAndSwitchingClosesTheOther) {
    shell.launch();
    main_view.svd_mode->click();
    EXPECT_TRUE(svd_view.isVisible());
    EXPECT_FALSE(main_view.isVisible());
    EXPECT_EQ(shell.svd_mode_status, "On");
    EXPECT_EQ(svd_model.get_dpi1(), library::DEFAULT_STD_DPI);

    svd_view.svr_mode_action->trigger();
    EXPECT_TRUE(svr_view.isVisible());
    EXPECT_FALSE(svd_view.isVisible());
    EXPECT_EQ(shell.svr_mode_status, "On");

    svr_view.svd_mode_action->trigger();
    EXPECT_TRUE(svd_view.isVisible());
    EXPECT_FALSE(svr_view.isVisible());
    // No file was chosen in either mode, so switching has nothing to carry over and must not open
    // one.
    EXPECT_TRUE(svd_cntlr.opened.empty() && svr_cntlr.opened.empty());
}

TEST_F(ShellTest, CarryOverCopiesGenomeAssemblyTextsAndFileOnce) {
    shell.launch();
    main_view.svr_mode->click();
    // The tick is part of the action's text, so the texts have to be carried over along with the
    // genome for the other menu to show the choice.
    svr_cntlr.genome = "hg19";
    svr_view.hg38_action->setText("hg38");
    svr_view.hg19_action->setText("hg19 ✓");
    svr_cntlr.check_cooler_file("/data/sample.mcool");

    svr_view.svd_mode_action->trigger();
    EXPECT_EQ(svd_cntlr.genome, "hg19");
    EXPECT_EQ(svd_view.hg38_action->text(), "hg38");
    EXPECT_EQ(svd_view.hg19_action->text(), "hg19 ✓");
    EXPECT_EQ(svd_cntlr.opened, (std::vector<std::string>{"/data/sample.mcool"}));

    // Both hold the same file: nothing is opened again.
    svd_view.svr_mode_action->trigger();
    EXPECT_EQ(svr_cntlr.opened, (std::vector<std::string>{"/data/sample.mcool"}));

    // A file opened in one window since is what the other shows when switched to, with that window's assembly.
    svr_cntlr.check_cooler_file("/data/other.mcool");
    svr_view.mm10_action->trigger();
    svr_view.svd_mode_action->trigger();
    EXPECT_EQ(svd_cntlr.opened, (std::vector<std::string>{"/data/sample.mcool", "/data/other.mcool"}));
    EXPECT_EQ(svd_cntlr.genome, "mm10");
    EXPECT_EQ(svd_view.mm10_action->text(), "mm10 ✓");
}

// The installation's state is the progress window's title: every state, a long failure reason included, fits the
// window's width, so the title bar does not cut it.
TEST_F(ShellTest, ProgressWindowIsWideEnoughForItsTitle) {
    // init_ui() alone builds the window; launch() would start an installation, whose own titles
    // would mix with these.
    main_view.init_ui();
    const QString statuses[] = {"Downloading models and gene database...",
                                "Downloading models and gene database done.",
                                "The archive models.zip does not match the SHA-256 digest that SHA256SUMS lists for it, "
                                "so it was not kept."};
    for (const QString& status : statuses) {
        main_view.show_progress_status(status);
        EXPECT_EQ(main_view.progress->windowTitle(), status);
        main_view.progress->show();
        EXPECT_GT(main_view.progress->width(), QFontMetrics(QApplication::font()).horizontalAdvance(status))
            << status.toStdString();
        main_view.progress->hide();
    }
}

TEST_F(ShellTest, EntranceMessageBoxKindsAnswerAsTabled) {
    main_view.init_ui();
    // Answers are used up in call order. Confirm turns Cancel into 0 and Yes into 1; Ok gives -1
    // for Message but 1 for Warning, so the kind decides the number as well as the button.
    modals.buttons = {QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok};
    EXPECT_EQ(main_view.refresh_message_box("Wait!", "Go on?", "Confirm"), 0);
    EXPECT_EQ(main_view.refresh_message_box("Wait!", "Go on?", "Confirm"), 1);
    EXPECT_EQ(main_view.refresh_message_box("Done!", "Installed.", "Message"), -1);
    EXPECT_EQ(main_view.refresh_message_box("Warning!", "Careful.", "Warning"), 1);
    ASSERT_EQ(modals.messages.size(), 4u);
    EXPECT_EQ(modals.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(modals.messages[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(modals.messages[2].icon, QMessageBox::Information);
    EXPECT_EQ(modals.messages[3].icon, QMessageBox::Warning);
}

TEST(MainModelTest, ReleaseIsCheckedBeforeSpecies) {
    MainModel model;
    try {
        // Both arguments are wrong, so the text of the error shows which check came first. The
        // second attempt has a valid release and so reaches the species.
        model.init_data(98, "fish");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Illegal Ensembl release number.");
    }
    try {
        model.init_data(97, "fish");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Illegal species");
    }
    model.init_data(102, "mouse");
    EXPECT_NE(model.gene_database(), nullptr);
}

}  // namespace
