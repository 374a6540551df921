// The pointer over the two Reconstruction figures: the cursor tells the heat map from the annotation band, and
// a double-click on a drawn gene opens its window.
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svr_cntlr.h"
#include "models/svr_model.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/resolution.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

// The figure number passed on here picks both the height used to find the annotation band and the
// figure whose cursor changes.
void SvrCntlr::_on_move1(const plot::MouseEvent& event) { set_pointer_cursor(event, 1); }

void SvrCntlr::_on_move2(const plot::MouseEvent& event) { set_pointer_cursor(event, 2); }

void SvrCntlr::_on_press1(const plot::MouseEvent& event) { open_gene_at(event, 1); }

void SvrCntlr::_on_press2(const plot::MouseEvent& event) { open_gene_at(event, 2); }

void SvrCntlr::set_pointer_cursor(const plot::MouseEvent& event, int number) {
    // An event without data coordinates puts the arrow back, so a gene cursor set earlier does not
    // linger.
    if (!event.data) return _view->set_cursor("arrow", number);
    const double y = event.data->y();
    if (_tri_mode) return _view->set_cursor(y > 0 ? "arrow" : "gene", number);
    // The first argument is true only for figure 1 with the same chromosome on both sides; the
    // second just tells figure 1 from figure 2.
    const double height = _canvas->height(number == 1 && _chr1 == _chr2, number == 1);
    _view->set_cursor(y + library::get_error(_res) > height ? "gene" : "arrow", number);
}

void SvrCntlr::open_gene_at(const plot::MouseEvent& event, int number) {
    // Leaving early also keeps plain clicks from parsing the extension field.
    if (!event.dblclick || !event.data) return;
    const double d = library::get_times(_res), err = library::get_error(_res);
    const double height = _canvas->height(number == 1 && _chr1 == _chr2, number == 1);
    const double x1 = round_to(event.data->x(), 4) + err / d, y1 = round_to(event.data->y(), 4) + err / d;
    const std::optional<std::int64_t> ext = extension();
    // Start of the region in megabases: breakpoint 5000000 with extension 1000000 gives 4.0, and
    // with no extension 5.0.
    const double s = static_cast<double>(std::stoll(breakpoint(1)) - ext.value_or(0)) / 1e6;
    const double x = round_to(x1 / d + s, 4), y = round_to(y1 / d + s, 4);
    // Outside triangle mode y already includes s, so the height is scaled and shifted in the same
    // way before the two are compared.
    const bool on_map = _tri_mode ? event.data->y() >= 0 : y <= height / d + s;
    if (on_map) return;
    const Gene* gene = _model->get_gene_by_pos(height, (x - s) * d, y * d);
    if (gene) _show_gene_window(*gene, gene->get_chrom());
}
