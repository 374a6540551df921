// Journeys through the Reconstruction window: an SV typed into the query bar, its reference and reconstructed
// maps, the display changes, saving, keys and the pointer; then the mistakes a user can make on the way.
#include <QDialog>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "cntlrs/reconstruction_fixture.h"
#include "platform/plot/figure.h"
#include "utilities/library/model_store.h"

namespace {

using namespace reconstruction_test;

std::string head_of(const QString& path, std::size_t size) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    return text;
}

template <class A>
std::size_t count_artists(const plot::Figure& figure) {
    std::size_t found = 0;
    for (const auto& artist : figure.axes().front()->artists()) found += dynamic_cast<const A*>(artist.get()) != nullptr;
    return found;
}

QStringList menu_texts(const SvrView& view) {
    return {view.inter_cl_fct1_action->text(), view.inter_cl_fct2_action->text(), view.inter_cl_fct3_action->text(),
            view.inter_cl_fct4_action->text(), view.inter_cl_fct5_action->text(), view.inter_cl_fct6_action->text(),
            view.inter_cl_fct7_action->text()};
}

using ReconstructionJourney = ReconstructionTest;

// Journey 1 on the simulated translocation: the whole genome on opening; the SV typed → reference map;
// Reconst → reconstructed map; the interaction factor; strands; triangle view; zoom; keys; saving.
TEST_F(ReconstructionJourney, TypeAnSvReconstructItAndChangeTheDisplay) {
    EXPECT_FALSE(view.call_lp_action->isEnabled());
    EXPECT_FALSE(view.reconst->isEnabled());
    open(kTranslocation);
    ASSERT_EQ(cntlr.file_path, kTranslocation);
    EXPECT_TRUE(cntlr._show_whole_genome);
    EXPECT_EQ(figure2_label(), "Reconstruct the Heatmap");
    EXPECT_TRUE(view.reconst->isEnabled());
    EXPECT_EQ(find<QLineEdit>("ext")->text(), "5000000");
    find<QPushButton>("reconst")->click();
    EXPECT_EQ(take_messages(), QStringList{"Error!: Reconstruct heatmap error!"});

    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    EXPECT_TRUE(no_messages());
    EXPECT_FALSE(cntlr._show_whole_genome);
    EXPECT_EQ(model.get_bp1(), "1000000");
    EXPECT_EQ(model.get_bp2(), "1200000");
    EXPECT_EQ(model.get_ext(), "500000");
    EXPECT_EQ(model.get_str1(), "+");
    EXPECT_EQ(model.get_str2(), "-");
    EXPECT_EQ(model.get_res(), 10000);
    const ReferenceLayout& reference = cntlr._canvas->reference();
    EXPECT_EQ(reference.len1, 100);  // [0.5 Mb, 1.5 Mb] of chr1
    EXPECT_EQ(reference.len2, 100);  // [0.7 Mb, 1.7 Mb] of chr2
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 200);
    ASSERT_NE(figure(1), nullptr);
    EXPECT_EQ(&figure(1)->figure(), model.get_figure1().get());
    EXPECT_EQ(view.chrom->text(), "Chrom: chr1 vs chr2");
    EXPECT_EQ(view.location1->text(), "Loci  #1: 0.5 ~ 1.5");
    EXPECT_EQ(view.location2->text(), "Loci  #2: 0.7 ~ 1.7");
    EXPECT_EQ(view.resolution->text(), "Resolution: 10kb");
    EXPECT_EQ(view.file_name->text(), "translocation.cool");
    EXPECT_EQ(view.strand2->text(), "Strand #2:   -");
    EXPECT_EQ(figure2_label(), "Reconstruct the Heatmap");

    find<QPushButton>("reconst")->click();
    EXPECT_TRUE(no_messages());
    ASSERT_FALSE(model.heatmap2_is_empty());
    ASSERT_NE(figure(2), nullptr);
    EXPECT_EQ(&figure(2)->figure(), model.get_figure2().get());
    // chr1 up to 1 Mb, then chr2 from 1.2 Mb: 50 + 50 rows, the fusion between them.
    const ReconstructionLayout& layout = cntlr._canvas->reconstruction();
    EXPECT_EQ(layout.re_len, 100);
    EXPECT_EQ(layout.bound_pt, 50);
    EXPECT_GE(count_artists<plot::PolygonArtist>(*model.get_figure2()), 2u);  // the two segment arrows
    EXPECT_TRUE(view.call_lp_action->isEnabled());

    // The interaction factor scales only the contacts between the two segments.
    const numeric::Matrix before = *model.get_heatmap2().big();
    view.inter_cl_fct5_action->trigger();
    EXPECT_EQ(menu_texts(view), (QStringList{"Color Scale x 1", "Color Scale x 1.5", "Color Scale x 2", "Color Scale x 2.5",
                                             "Color Scale x 3 ✓", "Color Scale x 3.5", "Color Scale x 4"}));
    EXPECT_EQ(cntlr.inter_cl_scale, 3);
    const numeric::Matrix& after = *model.get_heatmap2().big();
    bool inter_seen = false;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const bool across = (i < 50) != (j < 50);
            const double expected = across ? before(i, j) * 2 : before(i, j);
            EXPECT_NEAR(after(i, j), expected, 1e-9 * std::max(1.0, std::abs(expected))) << i << "," << j;
            inter_seen = inter_seen || (across && before(i, j) > 0);
        }
    }
    EXPECT_TRUE(inter_seen);

    // A strand toggled redraws figure 1 from the stored map and rebuilds figure 2.
    const numeric::Matrix* stored = model.get_heatmap1().big();
    find<QPushButton>("str1")->click();
    EXPECT_EQ(model.get_heatmap1().big(), stored);
    EXPECT_EQ(model.get_str1(), "-");
    EXPECT_EQ(view.strand1->text(), "Strand #1:   -");
    EXPECT_FALSE(model.heatmap2_is_empty());
    find<QPushButton>("str1")->click();

    // The add-gene list at breakpoint 1: the gene cut by it first, then the one on the side "+" keeps.
    view.add_gene->click();
    ASSERT_EQ(view.add_gene_list->count(), 2);
    EXPECT_EQ(view.add_gene_list->itemText(0), "CUTP");
    EXPECT_EQ(view.add_gene_list->itemText(1), "WHOLEM");
    view.add_gene_conf_button->click();
    EXPECT_EQ(model.get_gene_name_list(), std::vector<std::string>{"CUTP"});
    find<QPushButton>("str1")->click();  // "-" keeps the genes after the breakpoint: WHOLEM is dropped
    view.add_gene->click();
    EXPECT_EQ(view.add_gene_list->count(), 0);
    view.add_gene_cncl_button->click();
    find<QPushButton>("str1")->click();

    // Triangle view: both maps rebuilt in it.
    find<QPushButton>("tri_mode")->click();
    EXPECT_TRUE(cntlr._state.tri_mode);
    EXPECT_FALSE(model.heatmap1_is_empty());
    EXPECT_FALSE(model.heatmap2_is_empty());
    find<QPushButton>("tri_mode")->click();
    EXPECT_FALSE(cntlr._state.tri_mode);
    EXPECT_TRUE(no_messages());

    // Zoom changes the extension: 500000 / 1.2, then back out.
    find<QPushButton>("zoom_in")->click();
    EXPECT_EQ(find<QLineEdit>("ext")->text(), "416667");
    EXPECT_EQ(model.get_ext(), "416667");
    EXPECT_FALSE(model.heatmap2_is_empty());
    press_key(Qt::Key_O);
    EXPECT_EQ(find<QLineEdit>("ext")->text(), "500000");
    EXPECT_EQ(reference.len1, 100);

    // Keys "=" and "-" resize both figures.
    press_key(Qt::Key_Equal);
    EXPECT_EQ(view.fig1_size_slider->value(), 135);
    EXPECT_EQ(view.fig2_size_slider->value(), 135);
    EXPECT_EQ(model.get_dpi1(), 135);
    EXPECT_EQ(model.get_dpi2(), 135);
    EXPECT_EQ(model.get_figure2()->dpi(), 135);
    press_key(Qt::Key_Minus);
    EXPECT_EQ(model.get_dpi2(), 110);

    // Both figures saved with their prefixes, in the format the name asks for.
    QTemporaryDir dir;
    const std::pair<const char*, std::string> formats[] = {
        {"maps.png", "\x89PNG"}, {"maps.pdf", "%PDF"}, {"maps.svg", "<?xml"}};
    for (const auto& [name, magic] : formats) {
        modals.paths.push_back(dir.filePath(name));
        view.save_action->trigger();
        for (const char* prefix : {"original_", "reconstruct_"}) {
            EXPECT_EQ(head_of(dir.filePath(QString(prefix) + name), magic.size()), magic) << prefix << name;
        }
    }
    EXPECT_TRUE(no_messages());
}

// The reference map is scrolled past its white margin, but never past its left-axis labels or its top.
TEST_F(ReconstructionJourney, ReferenceMapKeepsItsAxisLabelsInView) {
    view.show();
    open(kTranslocation);
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    ASSERT_TRUE(no_messages());
    const QRectF drawn = figure(1)->figure().tightBounds();
    EXPECT_GE(drawn.left(), view.fig1_canvas->horizontalScrollBar()->value());
    EXPECT_GE(drawn.top(), view.fig1_canvas->verticalScrollBar()->value());
}

// Journey 1 on the real GM12878 map (hg19, 100 kb to 1 Mb): a deletion typed on chr1 (the fixture keeps few
// contacts between chromosomes).
// A file opened over another is drawn from itself: nothing fetched from the first is shown under its name, and
// an SV on chromosomes the new file lacks gives way to the new file's whole genome.
TEST_F(ReconstructionJourney, ANewFileIsDrawnFromItself) {
    const std::string loops = CORVEX_TEST_DATA_DIR "/reconstruction_cntlr/loops.cool";  // chr5, chr12 of 6 Mb
    open(kTranslocation);
    ASSERT_EQ(model.get_heatmap1().big()->rows(), 400);  // both 2 Mb chromosomes at 10 kb
    open(loops);
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 1200);

    open(kTranslocation);
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    ASSERT_FALSE(cntlr._show_whole_genome);
    open(loops);
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(cntlr.file_path, loops);
    EXPECT_TRUE(cntlr._show_whole_genome);
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 1200);
    EXPECT_TRUE(view.bp1->text().isEmpty());
}

TEST_F(ReconstructionJourney, RealMapReconstructsAndSaves) {
    const std::string gm12878 = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool";
    view.hg19_action->trigger();
    open(gm12878);
    ASSERT_EQ(cntlr.file_path, gm12878);
    EXPECT_EQ(model.get_res(), 1000000);  // the whole genome
    type_sv("chr1", "50000000", "+", "chr1", "60000000", "-", "5000000");
    ASSERT_TRUE(no_messages());
    const std::int64_t res = model.get_res();
    ASSERT_LE(res, 200000);
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 20000000 / res);  // 45 Mb to 65 Mb
    EXPECT_EQ(view.location1->text(), "Loci  #1: 45.0 ~ 55.0");
    EXPECT_EQ(view.location2->text(), "Loci  #2: 55.0 ~ 65.0");
    EXPECT_GT(model.get_depth(), 0);
    view.reconst->click();
    ASSERT_TRUE(no_messages());
    const ReconstructionLayout& layout = cntlr._canvas->reconstruction();
    const int half = static_cast<int>(5000000 / res);
    ASSERT_EQ(layout.re_len, 2 * half);  // 45-50 Mb joined to 60-65 Mb
    // Contacts between the segments lose the default factor 1.5; those within a segment stay.
    const numeric::Matrix before = *model.get_heatmap2().big();
    view.inter_cl_fct1_action->trigger();
    EXPECT_EQ(view.inter_cl_fct1_action->text(), "Color Scale x 1 ✓");
    const numeric::Matrix& after = *model.get_heatmap2().big();
    const double across = before.block(0, half, half, half).sum();
    ASSERT_GT(across, 0);
    EXPECT_NEAR(after.block(0, half, half, half).sum(), across / 1.5, 1e-9 * across);
    EXPECT_EQ(after.block(0, 0, half, half), before.block(0, 0, half, half));
    find<QPushButton>("tri_mode")->click();
    EXPECT_FALSE(model.heatmap2_is_empty());
    QTemporaryDir dir;
    modals.paths.push_back(dir.filePath("gm.pdf"));
    view.save_action->trigger();
    EXPECT_EQ(head_of(dir.filePath("original_gm.pdf"), 4), "%PDF");
    EXPECT_EQ(head_of(dir.filePath("reconstruct_gm.pdf"), 4), "%PDF");
    EXPECT_TRUE(no_messages());
}

// Double-click over the annotation band of either figure opens the gene drawn there.
TEST_F(ReconstructionJourney, DoubleClickOnAGeneOpensItsWindow) {
    open(kTranslocation);
    model.add_gene_name("CUTP");
    view.add_gene_name("CUTP");
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    ASSERT_TRUE(no_messages());
    const auto double_click = [&](int number, QPointF data) {
        plot::FigureCanvas* canvas = figure(number);
        QImage image(canvas->size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        const QPoint pixel = canvas->figure().render(painter).front().toPixel(data).toPoint();
        QTest::mouseMove(canvas, pixel);
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, pixel);
    };
    const auto expect_cutp = [&](const QString& loci) {
        EXPECT_TRUE(view.gene_window->isVisible());
        EXPECT_EQ(view.gene_window->windowTitle(), "CUTP");
        EXPECT_EQ(view.gene_id->text(), "Gene ID: ENSGDEMO1");
        EXPECT_EQ(view.gene_loci->text(), loci);
        ASSERT_NE(view.gene_list->currentItem(), nullptr);
        EXPECT_EQ(view.gene_list->currentItem()->text(), "CUTP");
    };

    // Figure 1 draws one gene: any point of the band below the 200 rows finds it; the pointer there is a hand.
    ASSERT_EQ(model.get_gene_list().size(), 1u);
    double_click(1, {100, 216});
    EXPECT_EQ(view.fig1_canvas->cursor().shape(), Qt::PointingHandCursor);
    expect_cutp("Loci: 940001~1080000");
    view.gene_window->close();
    double_click(1, {100, 100});  // on the heat map: no gene
    EXPECT_EQ(view.fig1_canvas->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(view.gene_window->isVisible());

    // Figure 2 adds its own pieces of the gene: the click must be on one.
    view.reconst->click();
    ASSERT_GT(model.get_gene_list().size(), 1u);
    const Gene& piece = model.get_gene_list().back();
    const double shift = 0.5 * 100;  // the window's start in bins: (bp1 - ext) / 1 Mb x bins per Mb
    double_click(2, {piece.get_x_pos().first, piece.get_y_pos() - shift});
    EXPECT_EQ(view.fig2_canvas->cursor().shape(), Qt::PointingHandCursor);
    expect_cutp(QString("Loci: %1~%2").arg(piece.get_loci1()).arg(piece.get_loci2()));
}

// Journey 4: each mistake ends with its message, the figures and the model kept, the window alive.
TEST_F(ReconstructionJourney, BadFieldsAreExplainedAndTheFiguresStay) {
    open(kTranslocation);
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    view.reconst->click();
    ASSERT_TRUE(no_messages());
    const plot::FigureCanvas* shown1 = figure(1);
    const plot::FigureCanvas* shown2 = figure(2);
    const numeric::Matrix* stored = model.get_heatmap1().big();
    struct Case {
        QString bp1, bp2, ext;
        QString message;
    };
    const std::vector<Case> cases = {
        {"ten", "1200000", "500000", "\"ten\" is not a position"},
        {"1000000", "-5", "500000", "\"-5\" is not a position"},
        {"1000000", "1200000", "1.5e5", "\"1.5e5\" is not an extension"},
        {"1000000", "1200000", "0", "\"0\" is not an extension"},
        {"1000000", "3000000", "500000", "beyond the end of chr2 (2000000 bp) in the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        view.bp1->setText(c.bp1);
        view.bp2->setText(c.bp2);
        view.ext->setText(c.ext);
        for (QPushButton* action : {view.refresh, view.zoom_in}) {
            action->click();
            const QStringList messages = take_messages();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith("Warning!: ")) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
            EXPECT_EQ(figure(1), shown1);
            EXPECT_EQ(figure(2), shown2);
            EXPECT_EQ(model.get_heatmap1().big(), stored);
            if (action == view.refresh) {
                EXPECT_EQ(view.ext->text(), c.ext);
            }
        }
    }

    // On one chromosome the first breakpoint must come first.
    view.bp1->setText("1500000");
    view.bp2->setText("1000000");
    view.ext->setText("500000");
    choose(view.chr2_box, "chr1");
    const QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("lies after breakpoint #2")) << messages[0].toStdString();
    EXPECT_EQ(figure(1), shown1);
    EXPECT_TRUE(view.isVisible());
}

// Journey 4, continued: a classifier missing or unreadable, a loop list that cannot be written and an SV list
// with a bad line are each named in a warning; the window keeps working.
TEST_F(ReconstructionJourney, LoopCallAndSvListFaultsAreNamed) {
    open(kTranslocation);
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    view.ice_norm_action->trigger();
    view.reconst->click();
    ASSERT_TRUE(no_messages());
    view.call_lp_action->trigger();
    ASSERT_TRUE(view.cl_window->isVisible());
    const std::string classifier = library::crestova_model_path(*cntlr._canvas->clr);

    view.cl_sub_button->click();
    QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Warning!: The loop classifier cannot be used:")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(classifier))) << messages[0].toStdString();
    EXPECT_TRUE(view.cl_window->isVisible());

    add_classifiers();
    std::ofstream(classifier) << "{ not a classifier";
    view.cl_sub_button->click();
    messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Warning!: The loop classifier cannot be used:")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(classifier))) << messages[0].toStdString();

    fs::copy_file(kCommittedModels / "crestova" / fs::path(classifier).filename(), classifier,
                  fs::copy_options::overwrite_existing);
    view.cl_output_name->setText("missing/loops.txt");
    view.cl_sub_button->click();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: The loop list " +
                                           QString::fromStdString((home.dir() / "missing/loops.txt").string()) +
                                           " cannot be written: No such file or directory."});
    EXPECT_TRUE(view.cl_window->isVisible());

    view.cl_output_name->setText("loops.txt");
    view.cl_sub_button->click();
    EXPECT_EQ(take_messages(),
              QStringList{"Call loop: Loop list is exported to " + QString::fromStdString(library::HOME_DIR())});
    EXPECT_FALSE(view.cl_window->isVisible());
    EXPECT_TRUE(fs::exists(home.dir() / "loops.txt"));

    // An SV list with a chromosome the file lacks is refused whole, naming its line.
    QTemporaryDir dir;
    const QString list = dir.filePath("calls.txt");
    std::ofstream(list.toStdString()) << "chr1\tchr2\t+-\t1000000\t1200000\ttranslocation\n"
                                         "chr1\tchr9\t+-\t1000000\t1200000\ttranslocation\n";
    modals.paths.push_back(list);
    view.imp_sv_action->trigger();
    messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error!: Illegal SV file format!")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Line 2")) << messages[0].toStdString();
    EXPECT_EQ(view.sv_list_box->count(), 1);

    // A good list with an empty line: the empty entry is refused when picked, the SV is drawn.
    std::ofstream(list.toStdString()) << "\nchr1\tchr2\t-+\t1000000\t1200000\ttranslocation\n";
    modals.paths.push_back(list);
    view.imp_sv_action->trigger();
    ASSERT_TRUE(no_messages());
    ASSERT_EQ(view.sv_list_box->count(), 3);
    choose(view.sv_list_box, "");
    messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Warning!: This entry is not an SV")) << messages[0].toStdString();
    choose(view.sv_list_box, "chr1,chr2,-+,1000000,1200000,translocation");
    EXPECT_TRUE(no_messages());
    EXPECT_TRUE(view.str1->isChecked());
    EXPECT_FALSE(view.str2->isChecked());
    EXPECT_EQ(view.sv_type->text(), "SV Type: translocation");
    EXPECT_EQ(model.get_str1(), "-");
    EXPECT_EQ(model.get_str2(), "+");
    EXPECT_TRUE(model.heatmap2_is_empty());
    view.reconst->click();
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(cntlr._canvas->reconstruction().re_len, 100);
    EXPECT_TRUE(view.isVisible());
}

}  // namespace
