#pragma once
// Small builders the mode windows share.
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

// Empties a combo box and fills it with the given names (nothing for an unknown assembly).
void fill_combo(QComboBox* box, const std::optional<std::vector<std::string>>& names);

// The white, centred, 20 pt label shown in a figure area that holds no figure.
QLabel* make_placeholder(const QString& text);
