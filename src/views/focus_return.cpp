#include "views/focus_return.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // By the time a dialog is told it is hidden, Qt has already deactivated it; the window system still
        // holds its window as the one with the keyboard.
        if (watched == dialog_ && event->type() == QEvent::Hide && dialog_->windowHandle() != nullptr &&
            QGuiApplication::focusWindow() == dialog_->windowHandle()) {
            give_back();
        }
        return false;
    }

  private:
    void give_back() const {
        QWidget* owner = dialog_->parentWidget() ? dialog_->parentWidget()->window() : nullptr;
        if (owner == nullptr || !owner->isVisible()) return;
        owner->activateWindow();
        // The window remembers its last focused widget while another window is active.
        if (QWidget* field = owner->focusWidget()) field->setFocus(Qt::ActiveWindowFocusReason);
    }

    QDialog* dialog_;
};

}  // namespace

void return_focus_on_close(QDialog* dialog) { dialog->installEventFilter(new FocusReturn(dialog)); }
