#pragma once
// The window of a genome scan's calls: one sortable row per SV (chromosomes, positions, orientation, type,
// probability). A double-click or "Show in Map" asks to show the SV in Discovery, "Open in Reconstruction"
// to rebuild it there; both name the call by its place in the list handed to show_calls.
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class GenomeScanWindow : public QDialog {
    Q_OBJECT
  public:
    struct Row {
        QString chr1;
        qint64 pos1;
        QString chr2;
        qint64 pos2;
        QString orientation;
        QString type;
        double probability;
    };

    explicit GenomeScanWindow(QWidget* parent);

    // Replaces the rows, in the given order until the user sorts them.
    void show_calls(const QString& summary, const std::vector<Row>& rows);
    // The call of the selected row, or -1 when none is selected.
    int current_call() const;

    QLabel* summary = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* show_button = nullptr;
    QPushButton* reconstruct_button = nullptr;

  signals:
    void show_requested(int call);
    void reconstruct_requested(int call);

  private:
    int call_of_row(int row) const;
    void enable_buttons();
};
