/*
 * Builds a fixed-size start window with two mode buttons and a separate progress window, and turns
 * message box answers into integers. The constructor creates no widgets, so init_ui must run
 * before show_progress_status, which uses the progress bar. init_ui also creates the central
 * widget and its layout before calling make_mode_button, which needs both.
 */
#include "views/main_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "views/modal_seam.h"

namespace {

const char* const kModeButtonStyle =
    "QPushButton{color: black; background-color: #e4e0ee; border-radius: 10px}"
    "QPushButton:hover{border: 1px solid; border-color: #836eaa}";
const char* const kProgressStyle =
    "QProgressBar{color: black; background-color: #ffffff;font: 14px; text-align: center}"
    "QProgressBar::chunk{width: 20px;background-color: #e4e0ee}";

// Room the window manager takes from a title bar for its icon and buttons.
constexpr int kTitleBarControls = 140;
constexpr int kProgressMinWidth = 400;

}  // namespace

MainView::MainView(QWidget* parent) : QMainWindow(parent) {}

// If init_ui never ran, progress is null and the delete does nothing.
MainView::~MainView() { delete progress; }

void MainView::show_progress_status(const QString& status) {
    progress->setWindowTitle(status);
    // A status 300 pixels wide needs 300 + 140 = 440 and raises the minimum width; one of 200
    // needs 340, so the minimum stays 400.
    const int title_width = QFontMetrics(QApplication::font()).horizontalAdvance(status) + kTitleBarControls;
    progress->setMinimumWidth(std::max(kProgressMinWidth, title_width));
}

QPushButton* MainView::make_mode_button(const QString& caption) {
    auto* button = new QPushButton(caption, main_widget);
    QFont font = button->font();
    font.setPointSize(20);
    button->setFont(font);
    button->setMinimumSize(200, 400);
    button->setStyleSheet(kModeButtonStyle);
    main_layout->addWidget(button, 0, Qt::AlignCenter);
    return button;
}

void MainView::init_ui() {
    setStyleSheet("background-color: #faf7fa");
    main_widget = new QWidget(this);
    main_layout = new QHBoxLayout(main_widget);
    setCentralWidget(main_widget);

    svd_mode = make_mode_button("Discovery Mode");
    svr_mode = make_mode_button("Reconstruction Mode");

    progress = new QProgressBar();
    progress->setMinimumSize(kProgressMinWidth, 25);
    progress->setStyleSheet(kProgressStyle);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setWindowFlags(progress->windowFlags() | Qt::WindowStaysOnTopHint);
    progress->hide();

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is a square with a third of the available width as its side: 1920 pixels give
    // 640.
    const int side = available.width() / 3;
    setFixedSize(side, side);
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
    setWindowTitle("Corvex Explorer");
}

int MainView::refresh_message_box(const QString& title, const QString& msg, const QString& msg_type) {
    const QMessageBox::StandardButton answer = show_message_kind(this, title, msg, msg_type);
    // Qt's own box reports Escape as Cancel when it has a Cancel button, so dismissing the
    // question that way also gives 0.
    if (msg_type == "Confirm") return answer == QMessageBox::Cancel ? 0 : 1;
    return msg_type == "Message" ? -1 : 1;
}
