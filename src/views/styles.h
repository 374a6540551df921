#pragma once
// The style sheets of the mode windows, in one place: white inputs and figure areas, the accent
// #836eaa for hover borders, selections, filled slider parts and checked buttons, grey #adaaaa borders.
#include <QString>

namespace styles {

// Every button style ends with a grey text for disabled buttons, which would otherwise look usable.
inline constexpr const char* ROUNDED_BUTTON =
    "QPushButton{color: black; background-color: #ffffff; border-radius: 5px}"
    "QPushButton:hover{border: 1px solid; border-color: #836eaa}"
    "QPushButton:disabled{color: #adaaaa}";

inline constexpr const char* CHECKABLE_BUTTON =
    "QPushButton{color: black; background-color: #ffffff; border-radius: 5px}"
    "QPushButton:hover{border: 1px solid; border-color: #836eaa}"
    "QPushButton:checked{color: #ffffff; background-color: #836eaa}"
    "QPushButton:disabled{color: #adaaaa}";

inline constexpr const char* BORDERED_BUTTON =
    "QPushButton{color: black; background-color: #ffffff; border: 1px solid;border-radius: 5px; "
    "border-color: #adaaaa}"
    "QPushButton:hover{border: 1px solid; border-color: #836eaa}"
    "QPushButton:disabled{color: #adaaaa}";

// The control bars' buttons are small; their text is set a little smaller than the group titles.
inline constexpr int CONTROL_BUTTON_POINT_SIZE = 12;

inline constexpr const char* GREY_BORDERED_LINE_EDIT =
    "QLineEdit{color: black; background-color: #ffffff; border: 1px solid;border-radius: 5px; "
    "border-color: #adaaaa}"
    "QLineEdit:hover{border: 1px solid; border-color: #836eaa}";

inline constexpr const char* WHITE_BORDERED_LINE_EDIT =
    "QLineEdit{color: black; background-color: #ffffff; border: 1px solid;border-radius: 5px; "
    "border-color: #ffffff}"
    "QLineEdit:hover{border: 1px solid; border-color: #836eaa}";

// The white-bordered line edit with its text moved 15 px in from the left.
inline constexpr const char* PADDED_WHITE_BORDERED_LINE_EDIT =
    "QLineEdit{color: black; background-color: #ffffff; border: 1px solid;border-radius: 5px; "
    "border-color: #ffffff; padding-left: 15px}"
    "QLineEdit:hover{border: 1px solid; border-color: #836eaa}";

inline constexpr const char* SLIDER =
    "QSlider::groove:horizontal{background-color: #adaaaa;height: 10px; border-radius: 5px}"
    "QSlider::handle:horizontal{background-color: #ffffff;height: 10px; width: 15px; border-radius: 5px}"
    "QSlider::add-page:horizontal{background-color: #adaaaa;border-top-right-radius: 5px; "
    "border-bottom-right-radius: 5px}"
    "QSlider::sub-page:horizontal{background-color: #836eaa;border-top-left-radius: 5px; "
    "border-bottom-left-radius: 5px}";

inline constexpr const char* LIST =
    "QListWidget{background-color: #ffffff; border-radius: 5px; font: 14px}"
    "QListWidget:item:selected{color: #ffffff; background-color: #836eaa}";

inline constexpr const char* FIGURE_AREA =
    "QScrollArea{color: black; background-color: #ffffff; border-radius: 5px}";

inline constexpr const char* RANGE_SLIDER = "QSlider{qproperty-barColor: #836eaa}";

inline constexpr const char* WHITE_LABEL = "QLabel{background-color: #ffffff}";

// The combo-box look; the windows vary its paddings, font size and whether it sets its own colours.
struct Combo {
    int left_padding = 20;
    int right_padding = 0;  // none when 0
    int font_px = 15;
    int selected_right_padding = 15;
    int drop_down_right_padding = 15;
    bool colours = true;
};
QString combo(const Combo& look = {});

// The chromosome and resolution boxes of both query bars.
inline constexpr Combo REGION_COMBO{.left_padding = 15, .right_padding = 5};

}  // namespace styles
