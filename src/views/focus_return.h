#pragma once
// A dialog that stays on top of its window does not hand the keyboard back when it closes: the window
// manager may leave no window active, and the window's fields ignore typing.
class QDialog;

// Whenever `dialog` closes while it is the active window (Cancel, Escape, the title bar or the program),
// its parent window is activated again and the widget that last had the keyboard there gets it back.
void return_focus_on_close(QDialog* dialog);
