/*
 * Resets the discovery mode's bounds together with the shared state and finds the gene under the
 * pointer.
 */
#include "models/svd_model.h"

#include "utilities/library/defaults.h"

void SvdModel::clear_bounds() {
    loci1.clear();
    loci2.clear();
    loci3.clear();
    loci4.clear();
}

void SvdModel::init_data() {
    clear_bounds();
    use_gene_database(97, "human");
    _dpi1 = library::DEFAULT_STD_DPI;
}

void SvdModel::clear() {
    clear_bounds();
    _heatmap1.clear();
    clear_common();
    _dpi1 = library::DEFAULT_STD_DPI;
    _figure1.reset();
}

const Gene* SvdModel::get_gene_by_pos(double height, double cur_x_pos, double cur_y_pos) const {
    // With a single gene the pointer position is not consulted.
    if (_gene_list.size() == 1) return &_gene_list.front();
    // The margin scales with the height: at 640, h is 10, so a gene spanning x 100 to 200 at y 50
    // is hit from x 90 to 220 and y 40 to 60.
    const double h = height / 64;
    for (const Gene& gene : _gene_list) {
        const auto [x0, x1] = gene.get_x_pos();
        const double y = gene.get_y_pos();
        if (x0 - h <= cur_x_pos && cur_x_pos <= x1 + 2 * h && y - h <= cur_y_pos && cur_y_pos <= y + h) {
            return &gene;
        }
    }
    return nullptr;
}
