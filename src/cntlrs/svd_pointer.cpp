/*
 * Turns pointer events on the figure into read-outs and region changes. watch ties each new canvas
 * to the four handlers, which convert axis positions to megabases with the resolution's factor and
 * the start fields. A press stores where a drag began; the release turns the drag into
 * current_bins and current_loci and shows the selection window, whose buttons run ms_zoom_in or
 * ms_call_sv on those stored values. Double-clicks and wheel steps are handed to the zoom,
 * navigation or gene code. The whole genome (chr1 is "ALL") and the triangle view take branches of
 * their own, because their axes mean something else.
 */
#include "cntlrs/svd_pointer.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <vector>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/gene_control.h"
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svd_navigation.h"
#include "cntlrs/svd_zoom.h"
#include "gene.h"
#include "models/svd_model.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/svd_canvas.h"
#include "views/heat_map_canvas.h"
#include "views/svd_view.h"

namespace {

// Upper limit, itself excluded, for both the row span and the column span handed to the "Call SV"
// window.
constexpr double kMaxSvRegionMb = 10;
constexpr double kWheelPause = 2.0;  // seconds between two accepted wheel events

}  // namespace

SvdView& SvdPointer::view() const { return _ctx.view_as<SvdView>(); }

void SvdPointer::connect() {
    SvdView& v = view();
    _ctx.on(v.mouse_zoom_in_button, [this] { ms_zoom_in(); });
    _ctx.on(v.mouse_call_sv_button, [this] { ms_call_sv(); });
}

// Has to be called for each new canvas, since the connections belong to that one object. The
// captured pointer is compared with the widget on show at the time of the event, not at the time
// of connecting.
void SvdPointer::watch(HeatMapCanvas* canvas) {
    // A figure on its way out (its replacement drawn by an earlier event) reports nothing more.
    const auto handle = [this, canvas](void (SvdPointer::*handler)(const plot::MouseEvent&)) {
        return [this, canvas, handler](const plot::MouseEvent& event) {
            if (_ctx.view->fig1_canvas->widget() == canvas) _ctx.guard([&] { (this->*handler)(event); });
        };
    };
    // The view is the receiver context, so Qt drops these connections when either the canvas or
    // the view is destroyed.
    QObject::connect(canvas, &plot::FigureCanvas::pressed, _ctx.view, handle(&SvdPointer::_on_press1));
    QObject::connect(canvas, &plot::FigureCanvas::released, _ctx.view, handle(&SvdPointer::_on_release));
    QObject::connect(canvas, &plot::FigureCanvas::moved, _ctx.view, handle(&SvdPointer::_on_move1));
    QObject::connect(canvas, &plot::FigureCanvas::scrolled, _ctx.view, handle(&SvdPointer::_wheel_move));
}

double SvdPointer::map_height() const { return _canvas.height(); }

double SvdPointer::start_mb(const QString& field) {
    return static_cast<double>(read_bound(field).value_or(0)) / 1000000.0;
}

// Divides the axis value by t, the bins per megabase, and adds the start of the region shown. With
// t = 2, e = 0 and a start of 10 Mb, an axis value of 30 gives 30 / 2 + 10 = 25 Mb. Columns count
// from loci21, rows from loci11.
SvdPointer::Position SvdPointer::pointer_position(double xdata, double ydata) const {
    const std::int64_t res = _ctx.state.res;
    const double t = library::get_times(res), e = library::get_error(res);
    const double x = round_to(xdata, 4) + e / t, y = round_to(ydata, 4) + e / t;
    const double s1 = start_mb(view().loci11->text()), s2 = start_mb(view().loci21->text());
    // The triangle's horizontal axis runs along the row region, hence s1 for x. It has no second
    // coordinate, so y_mb is a filler that callers must not use; values below zero lie off the
    // map.
    if (_ctx.state.tri_mode) return {round_to(x / t + s1, 4), 0, ydata >= 0};
    // The gene track continues the same vertical axis below the last row. A map of 40 rows with t
    // = 2 and a start of 10 Mb ends at 30 Mb, and a larger y counts as off the map.
    const double y_mb = round_to(y / t + s1, 4);
    return {round_to(x / t + s2, 4), y_mb, y_mb <= map_height() / t + s1};
}

std::string SvdPointer::chromosome_at(double bins) const {
    // The figure builder keeps the file it drew from open; the pointer reads it between plots.
    if (!_canvas.clr) throw std::runtime_error("No contact-matrix file is drawn.");
    const std::vector<std::string> kept = library::get_kept_chroms(*_canvas.clr);
    // Also protects the clamp below, whose lower bound of 1 must not exceed the number of
    // chromosomes.
    if (kept.empty()) throw std::runtime_error("The file holds no chromosome to show.");
    const std::vector<std::int64_t> offsets = library::get_cum_sum(*_canvas.clr, _ctx.state.res);
    // A position on a boundary belongs to the chromosome before it; the first bin to the first chromosome.
    const auto t = static_cast<std::int64_t>(std::trunc(bins));
    // Finds the first offset not below the position. With offsets 0, 249 and 492, bin 249 gives k
    // = 1 and the first chromosome, while bin 250 gives k = 2 and the second. Bin 0 gives k = 0,
    // which the clamp raises to 1, and a position past the last offset falls to the last
    // chromosome.
    const auto k = std::find_if(offsets.begin(), offsets.end(), [t](std::int64_t o) { return t <= o; }) -
                   offsets.begin();
    return library::chrom_key(kept[std::size_t(std::clamp<std::ptrdiff_t>(k, 1, std::ssize(kept)) - 1)]);
}

// The vertical position names the row chromosome and the horizontal one the column chromosome, in
// the order open_chromosome_pair takes them.
void SvdPointer::open_pair_at(double xdata, double ydata) {
    const double t = library::get_times(_ctx.state.res), e = library::get_error(_ctx.state.res);
    _navigation.open_chromosome_pair(chromosome_at(round_to(ydata, 4) + e / t),
                                     chromosome_at(round_to(xdata, 4) + e / t));
}

void SvdPointer::_on_press1(const plot::MouseEvent& event) {
    if (!event.data) return;
    const double t = library::get_times(_ctx.state.res), e = library::get_error(_ctx.state.res);
    const double xdata = event.data->x(), ydata = event.data->y();
    // A single press only records the origin, in megabases counted from the edge of the view;
    // _on_release adds the region's start later.
    if (!event.dblclick) {
        orig_x = round_to(xdata + e, 4) / t;
        orig_y = round_to(ydata + e, 4) / t;
        return;
    }
    // Must come before pointer_position, which reads the position as a place within one chromosome
    // pair.
    if (_ctx.state.chr1 == "ALL") return open_pair_at(xdata, ydata);
    const Position p = pointer_position(xdata, ydata);
    // In the triangle view y_mb is 0 here, which does no harm because the zoom takes its only
    // centre from x_mb.
    if (p.on_map) return _zoom.point_zoom_in(p.x_mb, p.y_mb);
    const double s2 = start_mb(view().loci21->text());
    const Gene* gene = _ctx.model->get_gene_by_pos(map_height(), round_to(xdata, 4) + e / t,
                                                   round_to(ydata, 4) + e / t + s2 * t);
    if (gene) _genes._show_gene_window(*gene, _ctx.state.chr1);
}

// Completes a drag begun in _on_press1. Nothing is zoomed yet: the selection is stored and the
// selection window asks what to do with it.
void SvdPointer::_on_release(const plot::MouseEvent& event) {
    if (!event.data) return;
    const double t = library::get_times(_ctx.state.res), e = library::get_error(_ctx.state.res);
    const double x = round_to(event.data->x() + e, 4) / t, y = round_to(event.data->y() + e, 4) / t;
    // A plain click ends where it began, and a drag straight along one axis spans no area, so
    // neither opens the selection window.
    if (x == orig_x || y == orig_y) return;
    const double s1 = start_mb(view().loci11->text());
    const double column_offset = _ctx.state.tri_mode ? s1 : start_mb(view().loci21->text());
    // The smaller value becomes the start, so a drag may run in any direction. From 8 back to 5
    // with an offset of 10 Mb, the columns are 15 to 18 Mb.
    const double col_start = std::min(orig_x, x) + column_offset,
                 col_end = std::max(orig_x, x) + column_offset;
    const double row_start = std::min(orig_y, y) + s1, row_end = std::max(orig_y, y) + s1;
    const auto bp = [](double mb) {
        return std::to_string(static_cast<std::int64_t>(std::ceil(mb * 1000000)));
    };
    // The two arrays are ordered differently, rows first here and columns first below, and the
    // button handlers pick entries by index. Changing either order means changing both handlers.
    current_bins = {bp(row_start), bp(row_end), bp(col_start), bp(col_end)};
    current_loci = {col_start, col_end, row_start, row_end};
    view().mouse_select_window->show();
}

void SvdPointer::_on_move1(const plot::MouseEvent& event) {
    SvdView& v = view();
    const ViewState& s = _ctx.state;
    const double t = library::get_times(s.res), e = library::get_error(s.res);
    const bool whole = s.chr1 == "ALL";
    const double s1 = start_mb(v.loci11->text()), s2 = start_mb(v.loci21->text());
    const double y_bottom = map_height() / t + s1;
    // Over the whole genome at resolutions above 1 Mb the axis unit is a bin, not a megabase.
    const auto genome_bins = [&](double mb) { return s.res > 1000000 ? mb * t : mb; };
    // The pointer has left the axes, so the read-outs return to their bare labels.
    if (!event.data) {
        v.coord_x->setText("Chr #1(Y): ");
        v.coord_y->setText("Chr #2(X): ");
        v.set_cursor("arrow", 1);
        return;
    }
    v.set_cursor("search", 1);
    // Without the start of the region, which the whole-genome branch must not add; the other
    // branch adds s1 before comparing with y_bottom.
    double y = round_to(event.data->y() + e, 4) / t;
    if (whole) {
        v.coord_x->setText(qt("chr" + chromosome_at(genome_bins(y))));
    } else {
        y = round_to(y + s1, 4);
        if (y <= y_bottom) {
            v.coord_x->setText(qt(s.chr1) + "(Y): " + decimal_text(y) + "Mb");
        } else {
            v.set_cursor("gene", 1);
            v.coord_x->setText(qt(s.chr1) + "(Y):    ");
        }
    }
    const double x = round_to(event.data->x() + e, 4) / t;
    if (whole) {
        v.coord_y->setText(qt("chr" + chromosome_at(genome_bins(x))));
    } else if (y <= y_bottom) {
        v.coord_y->setText(qt(s.chr2) + "(X): " + decimal_text(round_to(x + s2, 4)) + "Mb");
    }
    // Overwrites what the branches above wrote, since the triangle view has one position to report
    // and marks its gene area by negative y. It therefore has to stay last.
    if (s.tri_mode) {
        v.coord_x->setText(qt(s.chr2) + "(X): " + decimal_text(round_to(x + s1, 4)) + "Mb");
        v.coord_y->clear();
        v.set_cursor(event.data->y() < 0 ? "gene" : "search", 1);
    }
}

// Scrolling up zooms out and any other step zooms in. Over the whole genome, up only redraws, and
// the other direction opens the pair under the pointer.
void SvdPointer::_wheel_move(const plot::MouseEvent& event) {
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // Refused events leave start_time alone, so steady scrolling cannot postpone the next step:
    // after one accepted at 10.0 s, an event at 11.9 s is dropped and one at 12.0 s is taken. The
    // lock also refuses events that arrive while a step is still running, however long it takes.
    if (wheel_zoom_lock || !event.data || now - start_time < kWheelPause) return;
    wheel_zoom_lock = true;
    start_time = now;
    // Releases the lock on every return below and also when a handler throws; otherwise the wheel
    // would stay dead after the first error.
    struct Unlock {
        bool& lock;
        ~Unlock() { lock = false; }
    } unlock{wheel_zoom_lock};
    const double xdata = event.data->x(), ydata = event.data->y();
    const bool whole = _ctx.state.chr1 == "ALL";
    if (event.step == plot::WheelStep::Up) {
        if (whole) return _navigation.plot_region(true);
        const Position p = pointer_position(xdata, ydata);
        if (p.on_map) _zoom.point_zoom_out(p.x_mb, p.y_mb);
        return;
    }
    if (whole) {
        view().zoom_times->setCurrentIndex(0);
        view().move_times->setCurrentIndex(0);
        return open_pair_at(xdata, ydata);
    }
    const Position p = pointer_position(xdata, ydata);
    if (p.on_map) _zoom.point_zoom_in(p.x_mb, p.y_mb);
}

void SvdPointer::ms_zoom_in() {
    SvdView& v = view();
    v.mouse_select_window->close();
    // The triangle view's horizontal axis is the row region, so the dragged column range goes into
    // the row fields and the vertical extent of the drag is dropped.
    if (_ctx.state.tri_mode) {
        v.loci11->setText(qt(current_bins[2]));
        v.loci12->setText(qt(current_bins[3]));
    } else {
        v.loci11->setText(qt(current_bins[0]));
        v.loci12->setText(qt(current_bins[1]));
        v.loci21->setText(qt(current_bins[2]));
        v.loci22->setText(qt(current_bins[3]));
    }
    _navigation.plot_region(false);
}

// Only fills in and shows the "Call SV" window; the run starts when the user submits it there.
void SvdPointer::ms_call_sv() {
    SvdView& v = view();
    v.mouse_select_window->close();
    // Column span first, then row span. Exactly 10 Mb is already refused, and as the selection
    // window is closed by then, the user has to drag again.
    if (!(current_loci[1] - current_loci[0] < kMaxSvRegionMb &&
          current_loci[3] - current_loci[2] < kMaxSvRegionMb)) {
        v.refresh_message_box("Call SV", "Region is larger than 10mb, please re-select!", "Warning");
        return;
    }
    v.sv_chr1->setCurrentText(qt(_ctx.state.chr1));
    v.sv_chr2->setCurrentText(qt(_ctx.state.chr2));
    v.sv_loci11->setText(qt(current_bins[0]));
    v.sv_loci12->setText(qt(current_bins[1]));
    v.sv_loci21->setText(qt(current_bins[2]));
    v.sv_loci22->setText(qt(current_bins[3]));
    v.sv_bal->setCurrentText(qt(library::window_text(_ctx.model->balance())));
    v.sv_window->show();
}
