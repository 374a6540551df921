/*
 * Builds the combo-box style sheet from the few values that differ between boxes.
 */
#include "views/styles.h"

namespace styles {

QString combo(const Combo& look) {
    const QString colours = look.colours ? "color: black; background-color: #ffffff; " : "";
    const QString right = look.right_padding ? QString(" padding-right: %1px;").arg(look.right_padding) : "";
    // Each arg() call fills the lowest-numbered marker still left, so the calls must keep the
    // markers' order. left_padding 5 with right_padding 2 gives "padding-left: 5px; padding-right:
    // 2px;", and right_padding 0 leaves the second rule out.
    return QString(
               "QComboBox{%1border: 1px solid;border-color: #ffffff; border-radius: 5px;padding-top: 1px; "
               "padding-left: %2px;%3 font: %4px}"
               "QComboBox:hover{border: 1px solid; border-color: #836eaa}"
               "QComboBox:item:selected{color: #ffffff;padding-right: %5px; background: #836eaa}"
               "QComboBox::drop-down{width: 50px; padding-right: %6px; border-width: 0px}"
               "QComboBox::drop-down:button{width: 0px}")
        .arg(colours)
        .arg(look.left_padding)
        .arg(right)
        .arg(look.font_px)
        .arg(look.selected_right_padding)
        .arg(look.drop_down_right_padding);
}

}  // namespace styles
