// Fields and captions of both mode windows and the call-loop window show their whole text, whatever room the
// screen leaves: positions of the longest chromosome, the loop-calling defaults and the captions beside them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "views/svd_view.h"
#include "views/svr_view.h"

namespace {

// A line edit scrolls text that does not fit; text that fits keeps its place however the cursor moves.
// So the cursor travels the text's whole width from its first to its last character only when all of it
// shows.
::testing::AssertionResult shows_whole(QLineEdit* edit, const QString& text) {
    edit->setEnabled(true);
    edit->setText(text);
    const auto cursor_x = [edit](int position) {
        edit->setCursorPosition(position);
        edit->grab();  // scrolling is settled while painting
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int travelled = cursor_x(static_cast<int>(text.size())) - cursor_x(0);
    const int width = QFontMetrics(edit->font()).horizontalAdvance(text);
    if (travelled >= width - 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << edit->objectName().toStdString() << " shows " << travelled
                                         << " of " << width << " px of \"" << text.toStdString() << "\"";
}

::testing::AssertionResult captions_whole(const QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        if (label->contentsRect().width() < width)
            return ::testing::AssertionFailure() << "\"" << label->text().toStdString() << "\" gets "
                                                 << label->contentsRect().width() << " of " << width << " px";
    }
    return ::testing::AssertionSuccess();
}

// Shown at the smallest size its layout allows, as on a small screen.
void show_smallest(QWidget* window) {
    window->show();
    window->resize(window->minimumSizeHint());
    QApplication::processEvents();
}

TEST(WholeText, PositionFieldsOfBothWindowsShowNineDigits) {
    const QString position = "248956422";
    SvdView discovery;
    discovery.init_ui();
    show_smallest(&discovery);
    for (QLineEdit* field : {discovery.loci11, discovery.loci12, discovery.loci21, discovery.loci22})
        EXPECT_TRUE(shows_whole(field, position));
    show_smallest(discovery.sv_window);
    for (QLineEdit* field :
         {discovery.sv_loci11, discovery.sv_loci12, discovery.sv_loci21, discovery.sv_loci22})
        EXPECT_TRUE(shows_whole(field, position));

    SvrView reconstruction;
    reconstruction.init_ui();
    show_smallest(&reconstruction);
    for (QLineEdit* field : {reconstruction.bp1, reconstruction.bp2, reconstruction.ext})
        EXPECT_TRUE(shows_whole(field, position));
}

TEST(WholeText, CallLoopWindowShowsItsDefaultsAndCaptions) {
    SvrView view;
    view.init_ui();
    view.cl_window->show();
    QApplication::processEvents();
    EXPECT_TRUE(shows_whole(view.cl_max_dist, "3000000"));
    EXPECT_TRUE(shows_whole(view.cl_output_name, "crestova_loop_list.txt"));
    EXPECT_TRUE(captions_whole(view.cl_window));
}

}  // namespace
