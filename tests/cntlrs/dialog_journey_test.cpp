// The dialogs of both mode windows as a user meets them: a warning about a dialog's input opens above that
// dialog, and closing a dialog gives the keyboard back to the field that had it.
#include <QApplication>
#include <QTest>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/reconstruction_fixture.h"

namespace {

// Whether the window system has given the keyboard to the window. (A dialog counts as active as soon as its
// parent is, so QTest::qWaitForWindowActive cannot tell.)
bool holds_keyboard(QWidget* window) {
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); },
                           2000);
}

// Activates the window and puts the keyboard into the field, as a click into it would.
void focus_field(QWidget& window, QLineEdit* field) {
    window.activateWindow();
    ASSERT_TRUE(holds_keyboard(&window));
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
}

// After a dialog closed and the window system has settled: the window is active again and typing lands in the
// field that had the keyboard.
void expect_typing_lands_in(QWidget& window, QLineEdit* field) {
    QTest::qWait(100);
    EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    field->clear();
    QTest::keyClicks(target, "4200");
    EXPECT_EQ(field->text(), "4200");
}

class DiscoveryDialogs : public discovery_test::DiscoveryTest {
  protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        open_hg19(discovery_test::kMcool);
        choose(view.chr1_box, "chr1");
        choose(view.chr2_box, "chr1");
        view.go_button->click();
        take_messages();
        ASSERT_TRUE(view.loci11->isEnabled());
    }
};

TEST_F(DiscoveryDialogs, WarningsAboutTheSvWindowOpenAboveIt) {
    struct Case {
        QString start, end;
    };
    for (const Case& c : {Case{"", ""}, Case{"ten", "20000000"}, Case{"10000000", "2e7"}}) {
        SCOPED_TRACE((c.start + " " + c.end).toStdString());
        view.call_sv_action->trigger();
        ASSERT_TRUE(view.sv_window->isVisible());
        view.sv_loci11->setText(c.start);
        view.sv_loci12->setText(c.end);
        view.sv_loci21->setText("10000000");
        view.sv_loci22->setText("20000000");
        view.sv_sub_button->click();
        ASSERT_EQ(modals.messages.size(), 1u);
        EXPECT_EQ(modals.messages[0].title, "Warning!");
        EXPECT_EQ(modals.messages[0].parent, view.sv_window);
        EXPECT_TRUE(view.sv_window->isVisible());  // the input stays to be mended
        take_messages();
    }
    // With no dialog open, a warning belongs to the window.
    view.sv_window->close();
    view.loci11->setText("ten");
    view.go_button->click();
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].parent, &view);
}

TEST_F(DiscoveryDialogs, ClosingTheSvWindowGivesTheKeyboardBack) {
    struct Case {
        const char* how;
        std::function<void(SvdView&)> close;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](SvdView& v) { v.sv_cncl_button->click(); }},
        {"Escape", [](SvdView& v) { QTest::keyClick(v.sv_loci11, Qt::Key_Escape); }},
        {"title bar", [](SvdView& v) { v.sv_window->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        focus_field(view, view.loci12);
        view.call_sv_action->trigger();
        ASSERT_TRUE(holds_keyboard(view.sv_window));
        view.sv_loci11->setFocus();
        c.close(view);
        ASSERT_FALSE(view.sv_window->isVisible());
        expect_typing_lands_in(view, view.loci12);
    }
}

class ReconstructionDialogs : public reconstruction_test::ReconstructionTest {
  protected:
    // A translocation reconstructed from raw counts: "Call Loop" is offered and refuses them.
    void SetUp() override {
        ReconstructionTest::SetUp();
        open(reconstruction_test::kTranslocation);
        type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
        view.reconst->click();
        take_messages();
        ASSERT_TRUE(view.call_lp_action->isEnabled());
    }
};

TEST_F(ReconstructionDialogs, TheCallLoopWarningOpensAboveItsWindow) {
    view.call_lp_action->trigger();
    view.cl_sub_button->click();
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(
        modals.messages[0].text,
        "Sorry, Corvex Explorer currently only supports call loop function on ICE/CNV-normalized matrices!");
    EXPECT_EQ(modals.messages[0].parent, view.cl_window);
}

TEST_F(ReconstructionDialogs, CancellingCallLoopGivesTheKeyboardBack) {
    QLineEdit* bp1 = find<QLineEdit>("bp1");
    focus_field(view, bp1);
    view.call_lp_action->trigger();
    ASSERT_TRUE(holds_keyboard(view.cl_window));
    view.cl_cncl_button->click();
    ASSERT_FALSE(view.cl_window->isVisible());
    expect_typing_lands_in(view, bp1);
}

}  // namespace
