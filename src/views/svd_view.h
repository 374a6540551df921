#pragma once
// The Discovery window: browse a contact map, select regions and call SVs in them.
#include "views/abs_view.h"

class SvdView : public AbsView {
    Q_OBJECT
public:
    explicit SvdView(QWidget* parent = nullptr);

    void init_ui() override;
    void set_genome(const QString& genome) override;

    QAction* clear_action = nullptr;
    QAction* call_sv_action = nullptr;
    QAction* svr_mode_action = nullptr;
    QComboBox* gene_box = nullptr;

protected:
    void _set_menu_bar() override;
    void _set_query_bar() override;
    void _set_ctrl_bar() override;
    void _set_canvas() override;
    void _set_add_gene_window() override;
    void closeEvent(QCloseEvent* event) override;
};
