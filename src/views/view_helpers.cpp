/*
 * Builds the widgets that the windows and their dialogs are made of, and adjusts widgets that
 * already exist. The makers create a widget under the caller's parent, set its look and return it
 * for the caller to place in a layout; the placeholder label alone starts without a parent. A
 * dialog is built at a fixed size first and fitted only after its layout holds its contents, since
 * the fitting reads the layout's size hint.
 */
#include "views/view_helpers.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <algorithm>

#include "views/focus_return.h"
#include "views/styles.h"

// The box is cleared before the check, so a missing list leaves it empty instead of showing the
// names of the previous one.
void fill_combo(QComboBox* box, const std::optional<std::vector<std::string>>& names) {
    box->clear();
    if (!names) return;
    for (const std::string& name : *names) box->addItem(QString::fromStdString(name));
}

QLabel* make_placeholder(const QString& text) {
    auto* label = new QLabel(text);
    set_point_size(label, 20);
    label->setStyleSheet(styles::WHITE_LABEL);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(80, 80);
    return label;
}

// The font is copied, changed and set back, so family and weight stay as they were.
void set_point_size(QWidget* widget, int point_size) {
    QFont font = widget->font();
    font.setPointSize(point_size);
    widget->setFont(font);
}

QGroupBox* make_group(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    set_point_size(group, 14);
    group->setAlignment(Qt::AlignHCenter);
    return group;
}

QPushButton* make_button(const QString& text, const char* style, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(style);
    return button;
}

QComboBox* make_combo(const QStringList& items, const QString& style, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setStyleSheet(style);
    return box;
}

QComboBox* make_gene_entry(const QString& style, QWidget* parent) {
    QComboBox* box = make_combo({}, style, parent);
    box->setEditable(true);
    // A typed name is checked when confirmed, not added to the choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The line edit exists only once the box is editable, so this must come after setEditable.
    box->lineEdit()->setPlaceholderText("Gene name");
    return box;
}

QLineEdit* make_line_edit(int point_size, const char* style, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    set_point_size(edit, point_size);
    edit->setAlignment(Qt::AlignCenter);
    edit->setClearButtonEnabled(true);
    edit->setStyleSheet(style);
    return edit;
}

// With an 'x' of 7 px, digits of 8 px and a hint of 150 px, nine digits need 150 - 119 + 72 + 1 =
// 104 px. Polishing first applies the style sheet, whose font and padding count in the hint.
void fit_text_width(QLineEdit* edit, const QString& text) {
    edit->ensurePolished();
    // The clear button takes its room only while there is text, so measure with the text in.
    const QString kept = edit->text();
    edit->setText(text);
    const QFontMetrics metrics(edit->font());
    // The size hint holds room for 17 'x' plus the frame, padding and side buttons; swap the text in.
    const int needed = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x')) +
                       metrics.horizontalAdvance(text) + 1;
    edit->setText(kept);
    // The minimum only grows, so calls with several texts keep room for the widest.
    edit->setMinimumWidth(std::max(edit->minimumWidth(), needed));
}

QDoubleSpinBox* make_decimal_box(double value, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setSingleStep(0.01);
    box->setValue(value);
    return box;
}

QSlider* make_slider(int minimum, int maximum, int value, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setStyleSheet(styles::SLIDER);
    // The range goes first because setValue clamps to the current one: under Qt's default of 0 to
    // 99, a value of 150 would become 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

QScrollArea* make_figure_area(int min_width, int min_height, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setMinimumSize(min_width, min_height);
    area->setAlignment(Qt::AlignCenter);
    area->setAcceptDrops(true);
    area->setStyleSheet(styles::FIGURE_AREA);
    return area;
}

QDialog* make_dialog(const QString& title, int width, int height, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setFixedSize(width, height);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    return_focus_on_close(dialog);
    return dialog;
}

// Width and height are compared separately: a dialog fixed at 300 x 200 whose layout asks for 340
// x 180 becomes 340 x 200. The dialog must already have a layout.
void fit_dialog(QDialog* dialog) {
    const QSize wanted = dialog->minimumSize();
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->setFixedSize(wanted.expandedTo(dialog->layout()->sizeHint()));
}
