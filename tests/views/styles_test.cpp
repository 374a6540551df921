// The combo-box look is assembled from parts; its plain form must read exactly as the shared look.
#include "views/styles.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Fixes the style sheet text that styles::combo returns. One test compares the call without
// arguments with a literal, character for character; the other runs a table of styles::Combo
// values through the same call and searches each result for fragments that must or must not be
// there.
TEST(ComboStyle, PlainFormIsTheSharedLook) {
    EXPECT_EQ(styles::combo(),
              "QComboBox{color: black; background-color: #ffffff; border: 1px solid;border-color: #ffffff; "
              "border-radius: 5px;padding-top: 1px; padding-left: 20px; font: 15px}"
              "QComboBox:hover{border: 1px solid; border-color: #836eaa}"
              "QComboBox:item:selected{color: #ffffff;padding-right: 15px; background: #836eaa}"
              "QComboBox::drop-down{width: 50px; padding-right: 15px; border-width: 0px}"
              "QComboBox::drop-down:button{width: 0px}");
}

TEST(ComboStyle, VariantsChangeOnlyTheirParts) {
    struct Case {
        styles::Combo look;
        QStringList present;
        QStringList absent;
    };
    // Fields a case leaves out keep their defaults, so setting font_px to 14 must still give
    // padding-left: 20px, as in the plain form. Fragments that span neighbouring declarations pin
    // their order and spacing too.
    const Case cases[] = {
        {{.left_padding = 15, .right_padding = 5},
         {"padding-left: 15px; padding-right: 5px; font: 15px"},
         {}},
        {{.font_px = 14}, {"padding-left: 20px; font: 14px}"}, {"padding-right: 0px"}},
        {{.left_padding = 30, .selected_right_padding = 1, .drop_down_right_padding = 5},
         {"color: #ffffff;padding-right: 1px; background", "width: 50px; padding-right: 5px;"},
         {}},
        {{.colours = false}, {"QComboBox{border: 1px solid;"}, {"color: black", "background-color"}},
    };
    for (const Case& c : cases) {
        const QString style = styles::combo(c.look);
        for (const QString& part : c.present) EXPECT_TRUE(style.contains(part)) << part.toStdString();
        for (const QString& part : c.absent) EXPECT_FALSE(style.contains(part)) << part.toStdString();
    }
}

}  // namespace
