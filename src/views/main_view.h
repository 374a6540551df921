#pragma once
// The entrance window: two large buttons that open Discovery and Reconstruction mode, and the
// progress window of the first-run installation.
#include <QMainWindow>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

class MainView : public QMainWindow {
    Q_OBJECT
public:
    explicit MainView(QWidget* parent = nullptr);
    ~MainView() override;

    void init_ui();
    // 0 for a cancelled "Confirm", 1 otherwise; -1 for "Message".
    int refresh_message_box(const QString& title, const QString& msg, const QString& msg_type);
    // Titles the progress window with the installation's state, widening it so that the title bar shows it whole.
    void show_progress_status(const QString& status);

    QPushButton* svd_mode = nullptr;
    QPushButton* svr_mode = nullptr;
    // A window of its own (no parent), so it is deleted with the entrance window.
    QProgressBar* progress = nullptr;
    QWidget* main_widget = nullptr;
    QHBoxLayout* main_layout = nullptr;

private:
    QPushButton* make_mode_button(const QString& caption);
};
