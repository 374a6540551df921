/*
 * Sends message boxes and file and colour choosers through one replaceable object. The methods of
 * ModalSeam open Qt's modal dialogs and return once the user has answered; current() yields the
 * installed object, or a built-in one when none is installed. show_message_kind turns a kind name
 * into an icon and buttons and passes the request to current().
 */
#include "views/modal_seam.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

namespace {

// Returns the pointer by reference so that install() can assign to it; it is null until then.
ModalSeam*& installed() {
    static ModalSeam* seam = nullptr;
    return seam;
}

// Whether `widget` is `window` or one of its dialogs (or their children).
bool belongs_to(const QWidget* widget, const QWidget* window) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == window) return true;
    }
    return false;
}

}  // namespace

QMessageBox::StandardButton ModalSeam::message(const Message& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString ModalSeam::file(const FileRequest& request) {
    if (request.save) {
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.directory, request.filter);
    }
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory, request.filter);
}

QColor ModalSeam::color(QWidget* parent, const QColor& initial) { return QColorDialog::getColor(initial, parent); }

ModalSeam& ModalSeam::current() {
    static ModalSeam real;
    return installed() ? *installed() : real;
}

// Only the pointer is kept, so the object must live as long as it is installed; null brings back
// the built-in one.
void ModalSeam::install(ModalSeam* seam) { installed() = seam; }

// Tries the active modal widget, then the active window, and skips either if it is hidden or
// belongs to another window. Next comes a visible dialog that is a direct child, and last the
// window itself.
QWidget* message_parent(QWidget* window) {
    if (window == nullptr) return nullptr;
    for (QWidget* front : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (front != nullptr && front->isVisible() && belongs_to(front, window)) return front;
    }
    for (QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible()) return dialog;
    }
    return window;
}

QMessageBox::StandardButton show_message_kind(QWidget* parent, const QString& title, const QString& msg,
                                              const QString& msg_type) {
    // Kinds other than "Confirm" and "Message" keep this warning icon and the single Ok button.
    ModalSeam::Message request{parent, QMessageBox::Warning, title, msg, QMessageBox::Ok};
    if (msg_type == "Confirm") {
        request.icon = QMessageBox::Question;
        request.buttons = QMessageBox::Yes | QMessageBox::Cancel;
    } else if (msg_type == "Message") {
        request.icon = QMessageBox::Information;
    }
    return ModalSeam::current().message(request);
}
