#pragma once
// Answers the program's modal dialogs from a script and records what was asked, so widget tests
// never block on a real modal loop. Installed for the lifetime of the object.
#include <QStringList>
#include <deque>
#include <vector>

#include "views/modal_seam.h"

class ScriptedModals : public ModalSeam {
public:
    ScriptedModals() { ModalSeam::install(this); }
    ~ScriptedModals() override { ModalSeam::install(nullptr); }

    QMessageBox::StandardButton message(const Message& request) override {
        messages.push_back(request);
        if (buttons.empty()) return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = buttons.front();
        buttons.pop_front();
        return answer;
    }
    QString file(const FileRequest& request) override {
        file_requests.push_back(request);
        if (paths.empty()) return {};
        const QString answer = paths.front();
        paths.pop_front();
        return answer;
    }
    QColor color(QWidget*, const QColor&) override {
        if (colors.empty()) return {};
        const QColor answer = colors.front();
        colors.pop_front();
        return answer;
    }

    std::deque<QMessageBox::StandardButton> buttons;
    std::deque<QString> paths;
    std::deque<QColor> colors;
    std::vector<Message> messages;
    std::vector<FileRequest> file_requests;
};
