/*
 * Fills a sortable table with scan calls and turns the user's choice of a row into a signal that
 * carries the call's index. show_calls stores each call's place in its input list in the row's
 * first cell, so the index moves with the row when the table is sorted. A double-click reads it
 * back through call_of_row, and the buttons reach it through current_call, which starts from the
 * selection. The selection also decides whether the buttons are enabled.
 */
#include "views/genome_scan_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "views/styles.h"
#include "views/view_helpers.h"

namespace {

// The order here must match the column numbers that show_calls fills, 0 to 6; the table takes its
// column count from this list.
const QStringList kHeaders = {"Chromosome 1", "Position 1", "Chromosome 2", "Position 2",
                              "Orientation",  "Type",       "Probability"};

// An item that sorts by its value: numbers as numbers, texts as texts.
QTableWidgetItem* item(const QVariant& value) {
    // The QVariant keeps its type in the cell, so position 9000 sorts before 10000; as text,
    // "10000" would come first.
    auto* cell = new QTableWidgetItem;
    cell->setData(Qt::DisplayRole, value);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

}  // namespace

GenomeScanWindow::GenomeScanWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("scan_window");
    setWindowTitle("Genome Scan");
    resize(760, 460);
    summary = named(new QLabel("No scan yet.", this), "scan_summary");
    summary->setWordWrap(true);
    table = named(new QTableWidget(0, static_cast<int>(kHeaders.size()), this), "scan_table");
    table->setHorizontalHeaderLabels(kHeaders);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Calls come in genome order; the user's click on a header sorts them.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    show_button = named(make_button("Show in Map", styles::BORDERED_BUTTON, this), "scan_show_button");
    reconstruct_button = named(make_button("Open in Reconstruction", styles::BORDERED_BUTTON, this),
                               "scan_reconstruct_button");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {show_button, reconstruct_button}) {
        button->setMinimumSize(160, 28);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table);
    layout->addLayout(buttons);

    // The row in this signal is a place on screen, so it is translated to the call's index before
    // it leaves the window.
    connect(table, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { emit show_requested(call_of_row(row)); });
    connect(show_button, &QPushButton::clicked, this, [this] { emit show_requested(current_call()); });
    connect(reconstruct_button, &QPushButton::clicked, this,
            [this] { emit reconstruct_requested(current_call()); });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] { enable_buttons(); });
    // Nothing is selected yet, so both buttons start disabled.
    enable_buttons();
}

void GenomeScanWindow::show_calls(const QString& text, const std::vector<Row>& rows) {
    summary->setText(text);
    // Sorting stays off while cells are filled: otherwise setting a cell in the sorted column
    // could move the row at once, and the remaining cells for r would land in another row.
    table->setSortingEnabled(false);
    table->clearContents();
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        QTableWidgetItem* first = item(row.chr1);
        first->setData(Qt::UserRole, r);
        table->setItem(r, 0, first);
        table->setItem(r, 1, item(row.pos1));
        table->setItem(r, 2, item(row.chr2));
        table->setItem(r, 3, item(row.pos2));
        table->setItem(r, 4, item(row.orientation));
        table->setItem(r, 5, item(row.type));
        // Three decimals are kept for both display and sorting: 0.98765 becomes 0.988.
        table->setItem(r, 6, item(std::round(row.probability * 1000) / 1000));
    }
    // This sorts at once by the column the header still marks, so an order the user chose earlier
    // also applies to the new calls.
    table->setSortingEnabled(true);
    enable_buttons();
}

// After sorting, row 0 may hold the call stored as 5, and this returns 5. A negative row or an
// empty first cell gives -1.
int GenomeScanWindow::call_of_row(int row) const {
    const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
    return first ? first->data(Qt::UserRole).toInt() : -1;
}

// A selected row contributes all its cells, and only one row can be selected, so the first cell in
// the list is enough to find it.
int GenomeScanWindow::current_call() const {
    const QList<QTableWidgetItem*> chosen = table->selectedItems();
    return chosen.isEmpty() ? -1 : call_of_row(chosen.front()->row());
}

void GenomeScanWindow::enable_buttons() {
    const bool chosen = current_call() >= 0;
    show_button->setEnabled(chosen);
    reconstruct_button->setEnabled(chosen);
}
