#pragma once
// What every window journey needs: widgets by object name, combo choices made as a user makes them, and the
// messages the modal seam collected.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include "support/scripted_modals.h"

// Picks an entry as the user would, so that "activated" fires.
inline void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

template <typename T>
T* find_named(const QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Messages shown since the last call, as "title: text".
inline QStringList take_messages(ScriptedModals& modals) {
    QStringList texts;
    for (const auto& m : modals.messages) texts << m.title + ": " + m.text;
    modals.messages.clear();
    return texts;
}
