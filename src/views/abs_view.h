#pragma once
// The frame both mode windows share: shared menu actions, the gene and track panel, the small dialogs,
// the message box, the file dialogs and the window's layout. It holds no analysis state.
#include <QMainWindow>
#include <initializer_list>

class QAction;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QStandardItem;
class QVBoxLayout;
class RangeSlider;

class AbsView : public QMainWindow {
    Q_OBJECT
public:
    explicit AbsView(QWidget* parent = nullptr);
    ~AbsView() override;

    virtual void init_ui() = 0;
    virtual void set_genome(const QString& genome) = 0;

    // 0 for a cancelled "Confirm", 1 otherwise.
    int refresh_message_box(const QString& title, const QString& msg, const QString& msg_type);
    // Modal file dialogs; empty text when cancelled. They open in the folder of the file last chosen in this
    // window, before that in the user's home folder (an import) or the program's (a save).
    QString read_file(const QString& file_type);
    QString save_file();
    virtual void clear_canvas();
    void set_cursor(const QString& cursor_type, int fig_num);
    void add_gene_name(const QString& gene_name);
    void add_track_file_name(const QString& file_name);
    void set_track_color(int idx, const QString& color);
    void refresh_track_window(const QString& color, int type_idx, double track_min_value,
                              double track_max_value, int track_height);
    // An item for a combo box's model, with its text in the given colour; the caller takes ownership.
    QStandardItem* set_item_color(const QString& name, const QString& color) const;

    // Frame.
    QWidget* main_widget = nullptr;
    QVBoxLayout* main_layout = nullptr;
    QWidget* _display_widget = nullptr;
    QHBoxLayout* _display_layout = nullptr;

    // Shared menu actions.
    QAction* imp_cl_action = nullptr;
    QAction* imp_bw_action = nullptr;
    QAction* imp_lp_action = nullptr;
    QAction* save_action = nullptr;
    QAction* ref_action = nullptr;
    QAction* clear_gene_action = nullptr;
    QAction* remove_lp_action = nullptr;
    QAction* hg38_action = nullptr;
    QAction* hg19_action = nullptr;
    QAction* mm10_action = nullptr;
    QAction* import_gtf_action = nullptr;
    QAction* raw_norm_action = nullptr;
    QAction* ice_norm_action = nullptr;
    QAction* cnv_norm_action = nullptr;
    QAction* hide_gene_action = nullptr;
    QAction* gene_name_action = nullptr;
    QAction* hide_track_lab_action = nullptr;
    QAction* col_perc_action = nullptr;
    QAction* map_col_action = nullptr;
    QAction* loop_col_action = nullptr;
    QAction* quit_action = nullptr;
    // Enabled while a track is chosen in the track list.
    QAction* remove_track_action = nullptr;

    // Gene and track panel.
    QPushButton* add_gene = nullptr;
    QListWidget* gene_list = nullptr;
    QPushButton* add_track = nullptr;
    QSlider* bins_slider = nullptr;
    QLabel* bins = nullptr;
    QListWidget* track_list = nullptr;

    // Colour-scale percentile dialog.
    QDialog* col_perc_window = nullptr;
    QDoubleSpinBox* col_perc_intra_box = nullptr;
    QDoubleSpinBox* col_perc_inter_box = nullptr;
    QPushButton* col_perc_cncl_button = nullptr;
    QPushButton* col_perc_conf_button = nullptr;

    // Gene information dialog.
    QDialog* gene_window = nullptr;
    QLabel* gene_id = nullptr;
    QLabel* gene_chrom = nullptr;
    QLabel* gene_loci = nullptr;
    QLabel* gene_strand = nullptr;
    QPushButton* remove_gene = nullptr;

    // Track dialog.
    QDialog* track_window = nullptr;
    QLabel* track_file_path = nullptr;
    QLineEdit* track_name = nullptr;
    QPushButton* track_rename = nullptr;
    QComboBox* color_box = nullptr;
    QLabel* color_label = nullptr;
    QPushButton* more_color = nullptr;
    QComboBox* track_type_box = nullptr;
    QDoubleSpinBox* track_min = nullptr;
    QDoubleSpinBox* track_max = nullptr;
    QSlider* track_height_slider = nullptr;
    QPushButton* remove_track = nullptr;

    // Created by the mode windows; the controllers use them on both.
    QComboBox* chr1_box = nullptr;
    QComboBox* chr2_box = nullptr;
    QComboBox* res_box = nullptr;
    RangeSlider* col_slider = nullptr;
    QLabel* col_label = nullptr;
    QGroupBox* heatmap_info_box = nullptr;
    QLabel* file_name = nullptr;
    QLabel* depth = nullptr;
    QLabel* chrom = nullptr;
    QLabel* resolution = nullptr;
    QLabel* counts = nullptr;
    QLabel* location1 = nullptr;
    QLabel* location2 = nullptr;
    QPushButton* tri_mode = nullptr;
    QSlider* fig1_size_slider = nullptr;
    QPushButton* zoom_in = nullptr;
    QPushButton* zoom_out = nullptr;
    QComboBox* zoom_times = nullptr;
    QScrollArea* fig1_canvas = nullptr;
    QScrollArea* fig2_canvas = nullptr;
    QSlider* fig2_size_slider = nullptr;
    QDialog* add_gene_window = nullptr;
    QComboBox* add_gene_list = nullptr;
    QPushButton* add_gene_cncl_button = nullptr;
    QPushButton* add_gene_conf_button = nullptr;
    int _in_width = 0;
    int _in_height = 0;

protected:
    struct InfoLabel {
        QLabel** field;
        const char* name;
        const char* text;
    };
    // The "Heatmap Info" group of the control column: one label per entry, top to bottom.
    void make_heatmap_info_box(QWidget* column, int min_height, std::initializer_list<InfoLabel> labels);

    virtual void _set_menu_bar() = 0;
    virtual void _set_query_bar() = 0;
    virtual void _set_ctrl_bar() = 0;
    virtual void _set_canvas() = 0;
    virtual void _set_add_gene_window() = 0;

    void _init_regular_items();
    void _set_regular_menu_items();
    void _set_gat_list();
    void _set_color_perc_window();
    void _set_gene_window();
    void _set_track_window();
    // The track window's colour choice and its data range.
    QGroupBox* _make_track_color_group();
    QGroupBox* _make_track_range_group();
    void _set_message_box();

    // Parts both windows build alike.
    // The Assembly, Normalization and Gene Display submenus; returns the last, which takes the large font.
    QMenu* _add_display_submenus(QMenu* settings_menu);
    // The end of the Settings menu: the switch to the other mode and "Quit", each after a separator.
    void _add_settings_tail(QMenu* settings_menu, QAction* mode_action);
    // The menu bar and the given menus in the large menu font.
    void _set_menu_fonts(std::initializer_list<QMenu*> menus);
    // The "Resolution" group holding `res_box`.
    QGroupBox* _make_res_group(QWidget* bar);
    // The "Color Scale" group holding `col_slider` over `col_label`.
    QGroupBox* _make_color_scale_group(QWidget* bar, int slider_min_height);
    // Sizes the window to the given starting size (or the height its layout needs, when taller) and
    // centres it on the available screen area.
    void place_on_screen(int width, int height);

    void resizeEvent(QResizeEvent* event) override;

private:
    // The resize rule: the information box takes all height gained since the start, each list half of it.
    void share_extra_height();
    QString start_folder(const QString& fallback) const;
    // Keeps the folder of a chosen path for the next file dialog; returns the path.
    QString remember_folder(const QString& path);

    QString _last_folder;
};
