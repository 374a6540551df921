#pragma once
// The Reconstruction window: one SV's reference map beside the map the rearranged genome would show.
#include "views/abs_view.h"

class QCheckBox;

class SvrView : public AbsView {
    Q_OBJECT
public:
    explicit SvrView(QWidget* parent = nullptr);

    void init_ui() override;
    void set_genome(const QString& genome) override;
    void clear_canvas() override;
    // The label figure 2 shows while no reference map is held; the caller takes ownership.
    QLabel* get_no_figure() const;

    // Menu actions of this window.
    QAction* imp_sv_action = nullptr;
    QAction* call_lp_action = nullptr;
    QAction* svd_mode_action = nullptr;
    QAction* export_loop_action = nullptr;
    // The interaction colour-scale factors x1, x1.5, x2, x2.5, x3, x3.5 and x4.
    QAction* inter_cl_fct1_action = nullptr;
    QAction* inter_cl_fct2_action = nullptr;
    QAction* inter_cl_fct3_action = nullptr;
    QAction* inter_cl_fct4_action = nullptr;
    QAction* inter_cl_fct5_action = nullptr;
    QAction* inter_cl_fct6_action = nullptr;
    QAction* inter_cl_fct7_action = nullptr;

    // Query bar.
    QLineEdit* bp1 = nullptr;
    QLineEdit* bp2 = nullptr;
    QPushButton* str1 = nullptr;  // checked means strand "-"
    QPushButton* str2 = nullptr;
    QLineEdit* ext = nullptr;
    QComboBox* sv_list_box = nullptr;

    // Control bar.
    QLabel* sv_type = nullptr;
    QLabel* strand1 = nullptr;
    QLabel* strand2 = nullptr;
    QPushButton* reconst = nullptr;
    QPushButton* refresh = nullptr;
    QPushButton* clear_gene = nullptr;

    // Add-gene window: which breakpoint the gene is looked up at.
    QComboBox* add_gene_bp = nullptr;

    // Call-loop window.
    QDialog* cl_window = nullptr;
    QLineEdit* cl_max_dist = nullptr;
    QDoubleSpinBox* cl_fc_cutoff = nullptr;
    QDoubleSpinBox* cl_prob_cutoff = nullptr;
    QCheckBox* cl_pooling = nullptr;
    QLineEdit* cl_output_name = nullptr;
    QPushButton* cl_cncl_button = nullptr;
    QPushButton* cl_sub_button = nullptr;

protected:
    void _set_menu_bar() override;
    void _set_query_bar() override;
    void _set_ctrl_bar() override;
    void _set_canvas() override;
    void _set_add_gene_window() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void _set_cl_window();
    // The groups of the control bar, below the information box.
    QGroupBox* _make_button_group(QWidget* column);
    QGroupBox* _make_size_group(QWidget* column, const QString& title, const char* name, QSlider*& slider);
    QGroupBox* _make_zoom_group(QWidget* column);
};
