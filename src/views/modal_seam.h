#pragma once
// The one door through which every modal dialog of the program opens (message boxes, file and colour
// dialogs). Tests install their own seam to answer dialogs without a real modal loop.
#include <QColor>
#include <QMessageBox>
#include <QString>

class QWidget;

class ModalSeam {
public:
    struct Message {
        QWidget* parent = nullptr;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    };
    struct FileRequest {
        QWidget* parent = nullptr;
        QString caption;
        QString directory;  // where the dialog starts
        QString filter;
        bool save = false;
    };

    virtual ~ModalSeam() = default;

    // The button that closed the box; Escape on a box with Cancel answers Cancel.
    virtual QMessageBox::StandardButton message(const Message& request);
    // The chosen path, or empty text when cancelled.
    virtual QString file(const FileRequest& request);
    // The chosen colour, or an invalid colour when cancelled.
    virtual QColor color(QWidget* parent, const QColor& initial);

    static ModalSeam& current();
    // Replaces the seam (the caller keeps ownership); nullptr restores the real dialogs.
    static void install(ModalSeam* seam);
};

// The widget a message about `window` is parented on: the window's own modal or active dialog, else an open
// dialog of the window (no window may be active after one closed), else the window. A box parented on the
// window itself would open beneath a dialog that stays on top of it.
QWidget* message_parent(QWidget* window);

// Shows a message box of one of the program's kinds through the seam: "Confirm" (Yes/Cancel),
// "Message" (information, OK) or anything else (warning, OK). Returns the button that closed it.
QMessageBox::StandardButton show_message_kind(QWidget* parent, const QString& title, const QString& msg,
                                              const QString& msg_type);
