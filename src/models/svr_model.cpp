/*
 * Resets the breakpoints, both maps and both figures of the reconstruction mode, and finds the
 * gene under the pointer.
 */
#include "models/svr_model.h"

#include "utilities/library/defaults.h"

void SvrModel::clear_breakpoints() {
    bp1.clear();
    bp2.clear();
    ext.clear();
    // The strands return to "+" rather than to empty text, so they always start with a usable
    // value.
    str1 = "+";
    str2 = "+";
}

void SvrModel::init_data() {
    clear_breakpoints();
    use_gene_database(97, "human");
    _dpi1 = library::DEFAULT_SVR_DPI;
    _dpi2 = library::DEFAULT_SVR_DPI;
}

void SvrModel::clear() {
    clear_breakpoints();
    _heatmap1.clear();
    _heatmap2.clear();
    clear_common();
    _dpi1 = library::DEFAULT_SVR_DPI;
    _dpi2 = library::DEFAULT_SVR_DPI;
    _figure1.reset();
    _figure2.reset();
}

const Gene* SvrModel::get_gene_by_pos(double height, double cur_x_pos, double cur_y_pos) const {
    if (_gene_list.size() == 1) return &_gene_list.front();
    const double h = height / 48;
    for (const Gene& gene : _gene_list) {
        const auto [x0, x1] = gene.get_x_pos();
        const double y = gene.get_y_pos();
        // The wider margin lies past x1 for a right-hand name. With h at 10, positions (100, 200)
        // are hit from 90 to 220; otherwise x1 is the left end, and (200, 100) is hit from 90 to
        // 200.
        const bool in_x = gene.is_right_name() ? (x0 - h <= cur_x_pos && cur_x_pos <= x1 + 2 * h)
                                               : (x1 - h <= cur_x_pos && cur_x_pos <= x0);
        if (in_x && y - h <= cur_y_pos && cur_y_pos <= y + h) return &gene;
    }
    return nullptr;
}
