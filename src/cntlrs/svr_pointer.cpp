/*
 * Connects the mouse signals of a figure canvas to handlers that set the cursor or open a gene
 * window. watch() is called with a canvas and its figure number; from then on the events pass
 * through one wrapper into set_pointer_cursor() or open_gene_at(). Both read the current ViewState
 * at each event, so a change of chromosome, resolution or triangle mode needs no new connection.
 * The region's start comes from the text fields, through SvrNavigation.
 */
#include "cntlrs/svr_pointer.h"

#include <QScrollArea>
#include <optional>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/gene_control.h"
#include "cntlrs/number_text.h"
#include "cntlrs/svr_navigation.h"
#include "gene.h"
#include "models/abs_model.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/resolution.h"
#include "utilities/svr_canvas.h"
#include "views/abs_view.h"

// The canvas and its area are captured by pointer and compared at each event, so a new canvas
// needs its own call to watch().
void SvrPointer::watch(plot::FigureCanvas* canvas, QScrollArea* area, int number) {
    // A figure on its way out (its replacement drawn by an earlier event) reports nothing more.
    const auto handle = [this, canvas, area](void (SvrPointer::*handler)(const plot::MouseEvent&)) {
        return [this, canvas, area, handler](const plot::MouseEvent& event) {
            // The handler runs inside guard because a double-click reads the extension field,
            // which can throw InputError.
            if (area->widget() == canvas) _ctx.guard([&] { (this->*handler)(event); });
        };
    };
    // The view is the context object, so Qt drops the connection when either the canvas or the
    // view is destroyed.
    QObject::connect(canvas, &plot::FigureCanvas::pressed, _ctx.view,
                     handle(number == 1 ? &SvrPointer::_on_press1 : &SvrPointer::_on_press2));
    QObject::connect(canvas, &plot::FigureCanvas::moved, _ctx.view,
                     handle(number == 1 ? &SvrPointer::_on_move1 : &SvrPointer::_on_move2));
}

void SvrPointer::_on_move1(const plot::MouseEvent& event) { set_pointer_cursor(event, 1); }

void SvrPointer::_on_move2(const plot::MouseEvent& event) { set_pointer_cursor(event, 2); }

void SvrPointer::_on_press1(const plot::MouseEvent& event) { open_gene_at(event, 1); }

void SvrPointer::_on_press2(const plot::MouseEvent& event) { open_gene_at(event, 2); }

void SvrPointer::set_pointer_cursor(const plot::MouseEvent& event, int number) {
    if (!event.data) return _ctx.view->set_cursor("arrow", number);
    const ViewState& s = _ctx.state;
    const double y = event.data->y();
    if (s.tri_mode) return _ctx.view->set_cursor(y > 0 ? "arrow" : "gene", number);
    // Figure 2 passes false twice, whatever the chromosomes are; figure 1 also reports whether
    // both sides show the same one.
    const double height = _canvas.height(number == 1 && s.chr1 == s.chr2, number == 1);
    _ctx.view->set_cursor(y + library::get_error(s.res) > height ? "gene" : "arrow", number);
}

void SvrPointer::open_gene_at(const plot::MouseEvent& event, int number) {
    if (!event.dblclick || !event.data) return;
    const ViewState& s = _ctx.state;
    const double d = library::get_times(s.res), err = library::get_error(s.res);
    const double height = _canvas.height(number == 1 && s.chr1 == s.chr2, number == 1);
    const double x1 = round_to(event.data->x(), 4) + err / d, y1 = round_to(event.data->y(), 4) + err / d;
    const std::optional<std::int64_t> ext = _navigation.extension();
    // The start is not held at zero: position 0 with extension 500000 gives -0.5.
    const double start = static_cast<double>(std::stoll(_navigation.breakpoint(1)) - ext.value_or(0)) / 1e6;
    const double x = round_to(x1 / d + start, 4), y = round_to(y1 / d + start, 4);
    // Outside triangle mode `start` stands on both sides of the comparison, so it does not move
    // the border between map and band.
    const bool on_map = s.tri_mode ? event.data->y() >= 0 : y <= height / d + start;
    if (on_map) return;
    const Gene* gene = _ctx.model->get_gene_by_pos(height, (x - start) * d, y * d);
    if (gene) _genes._show_gene_window(*gene, gene->get_chrom());
}
