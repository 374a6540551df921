#pragma once
// Helpers for the window tests: whole menus and combo boxes as text, so one table can describe them.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

// One line per entry: "name: text [shortcut] (off)" for an action, "---" for a separator and
// "> title" followed by indented entries for a submenu.
inline void describe_menu(const QMenu* menu, const QString& indent, QStringList& lines) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << indent + "---";
        } else if (action->menu()) {
            lines << indent + "> " + action->menu()->title();
            describe_menu(action->menu(), indent + "  ", lines);
        } else {
            QString line = indent + action->objectName() + ": " + action->text();
            if (!action->shortcut().isEmpty()) line += " [" + action->shortcut().toString() + "]";
            if (!action->isEnabled()) line += " (off)";
            lines << line;
        }
    }
}

inline QStringList describe_menu_bar(const QMenuBar* bar) {
    QStringList lines;
    for (const QAction* action : bar->actions()) {
        lines << action->menu()->title();
        describe_menu(action->menu(), "  ", lines);
    }
    return lines;
}

inline QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// "ALL" (when asked), "chr1" … "chrN", "chrX", "chrY".
inline QStringList chromosomes(int autosomes, bool with_all) {
    QStringList names;
    if (with_all) names << "ALL";
    for (int i = 1; i <= autosomes; ++i) names << QString("chr%1").arg(i);
    return names << "chrX"
                 << "chrY";
}
