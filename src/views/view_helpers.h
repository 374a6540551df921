#pragma once
// Small builders the mode windows share, so that both windows get the same sizes, fonts and looks.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QWidget;

// Gives a widget or action its attribute name as object name, so controllers and tests can find it.
template <typename T>
T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Empties a combo box and fills it with the given names (nothing for an unknown assembly).
void fill_combo(QComboBox* box, const std::optional<std::vector<std::string>>& names);

// The white, centred, 20 pt label shown in a figure area that holds no figure.
QLabel* make_placeholder(const QString& text);

void set_point_size(QWidget* widget, int point_size);

// A group box whose title is centred in the window font at 14 pt (its children inherit the size).
QGroupBox* make_group(const QString& title, QWidget* parent);

QPushButton* make_button(const QString& text, const char* style, QWidget* parent);

QComboBox* make_combo(const QStringList& items, const QString& style, QWidget* parent);

// The add-gene choice: the genes in view to pick from, and room to type any other name.
QComboBox* make_gene_entry(const QString& style, QWidget* parent);

// A line edit with centred text, a clear button and the given point size.
QLineEdit* make_line_edit(int point_size, const char* style, QWidget* parent);

// The widest base-pair position a field must show whole: the longest chromosome has nine digits.
inline const QString WIDEST_POSITION = QStringLiteral("999999999");

// Raises the line edit's minimum width so that `text` shows whole beside its clear button.
void fit_text_width(QLineEdit* edit, const QString& text);

// A decimal spin box with two decimals and a step of 0.01, keeping Qt's default range 0 to 99.99.
QDoubleSpinBox* make_decimal_box(double value, QWidget* parent);

// A horizontal slider in the shared slider look.
QSlider* make_slider(int minimum, int maximum, int value, QWidget* parent);

// A figure area: a white scroll area with centred content that accepts drops.
QScrollArea* make_figure_area(int min_width, int min_height, QWidget* parent);

// A side window of fixed size that stays on top of the others and hands the keyboard back when it closes.
QDialog* make_dialog(const QString& title, int width, int height, QWidget* parent);

// Fixes a side window at its given size, or wider or taller where its contents need more room.
void fit_dialog(QDialog* dialog);
