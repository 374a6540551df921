#pragma once
// The Reconstruction window: one SV's reference map beside the map the rearranged genome would show.
#include <array>

#include "views/abs_view.h"

class SvrView : public AbsView {
    Q_OBJECT
public:
    explicit SvrView(QWidget* parent = nullptr);

    void init_ui() override;
    void set_genome(const QString& genome) override;
    void clear_canvas() override;

    QAction* imp_sv_action = nullptr;
    QAction* call_lp_action = nullptr;
    QAction* svd_mode_action = nullptr;
    std::array<QAction*, 7> inter_cl_fct_actions{};

protected:
    void _set_menu_bar() override;
    void _set_query_bar() override;
    void _set_ctrl_bar() override;
    void _set_canvas() override;
    void _set_add_gene_window() override;
    void closeEvent(QCloseEvent* event) override;
};
