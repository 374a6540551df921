/*
 * Asks for a colour through ModalSeam; an invalid QColor stands for a cancelled dialog.
 */
#include "cntlrs/ask_color.h"

#include <QColor>

#include "views/modal_seam.h"

std::optional<std::string> ask_color(QWidget* parent) {
    const QColor chosen = ModalSeam::current().color(parent, Qt::white);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.name().toUpper().toStdString();
}
