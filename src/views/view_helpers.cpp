#include "views/view_helpers.h"

#include <QComboBox>
#include <QLabel>

void fill_combo(QComboBox* box, const std::optional<std::vector<std::string>>& names) {
    box->clear();
    if (!names) return;
    for (const std::string& name : *names) box->addItem(QString::fromStdString(name));
}

QLabel* make_placeholder(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    label->setStyleSheet("QLabel{background-color: #ffffff}");
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(80, 80);
    return label;
}
