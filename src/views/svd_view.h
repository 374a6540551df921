#pragma once
// The Discovery window: browse a contact map, select regions and call SVs in them.
#include "views/abs_view.h"

class GenomeScanWindow;

class SvdView : public AbsView {
    Q_OBJECT
public:
    explicit SvdView(QWidget* parent = nullptr);

    void init_ui() override;
    void set_genome(const QString& genome) override;

    // Menu actions of this window.
    QAction* clear_action = nullptr;
    QAction* call_sv_action = nullptr;
    QAction* svr_mode_action = nullptr;
    QAction* scan_action = nullptr;
    QAction* export_sv_action = nullptr;

    // Query bar.
    QPushButton* go_button = nullptr;
    QLineEdit* loci11 = nullptr;
    QLineEdit* loci12 = nullptr;
    QLineEdit* loci21 = nullptr;
    QLineEdit* loci22 = nullptr;
    QComboBox* gene_box = nullptr;

    // Control bar.
    QLabel* coord_x = nullptr;
    QLabel* coord_y = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* move_up = nullptr;
    QPushButton* move_down = nullptr;
    QPushButton* move_left = nullptr;
    QPushButton* move_right = nullptr;
    QComboBox* move_times = nullptr;

    // SV window.
    QDialog* sv_window = nullptr;
    QComboBox* sv_chr1 = nullptr;
    QLineEdit* sv_loci11 = nullptr;
    QLineEdit* sv_loci12 = nullptr;
    QComboBox* sv_chr2 = nullptr;
    QLineEdit* sv_loci21 = nullptr;
    QLineEdit* sv_loci22 = nullptr;
    QComboBox* sv_bal = nullptr;
    QDoubleSpinBox* sv_cutoff = nullptr;
    QLineEdit* sv_output_name = nullptr;
    QPushButton* sv_cncl_button = nullptr;
    QPushButton* sv_sub_button = nullptr;

    // Mouse-select window, offered after a drag over the figure.
    QDialog* mouse_select_window = nullptr;
    QPushButton* mouse_zoom_in_button = nullptr;
    QPushButton* mouse_call_sv_button = nullptr;

    // The calls of the last genome scan.
    GenomeScanWindow* scan_window = nullptr;

protected:
    void _set_menu_bar() override;
    void _set_query_bar() override;
    void _set_ctrl_bar() override;
    void _set_canvas() override;
    void _set_add_gene_window() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void _set_sv_window();
    void _set_mouse_select_window();
    // The groups of the control bar, below the information box.
    QGroupBox* _make_mode_group(QWidget* column);
    QGroupBox* _make_size_group(QWidget* column);
    QGroupBox* _make_zoom_group(QWidget* column);
    QGroupBox* _make_move_group(QWidget* column);
};
