/*
 * Zooms and moves the shown region in answer to buttons, keys and pointer positions. shown_axes
 * reads the loci fields into one Axis per dimension, the calling method computes new bounds and
 * writes them to the same fields, and the navigation then plots whatever the fields hold. The
 * fields are thus the region's only store between steps. The triangle view has a single axis, the
 * row region, drawn horizontally, which is why so many methods ask for tri_mode.
 */
#include "cntlrs/svd_zoom.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/display_control.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svd_navigation.h"
#include "utilities/library/settings.h"
#include "views/svd_view.h"

namespace {

// Writes both numbers even at a chromosome's ends, unlike write_open_bounds below.
void write_bounds(QLineEdit* start_field, QLineEdit* end_field, std::int64_t start, std::int64_t end) {
    start_field->setText(QString::number(start));
    end_field->setText(QString::number(end));
}

// The bounds as fields show them: a bound at the chromosome's start or end leaves its field empty.
void write_open_bounds(QLineEdit* start_field, QLineEdit* end_field, std::int64_t start, std::int64_t end,
                       std::int64_t length) {
    start_field->setText(start == 0 ? QString() : QString::number(start));
    end_field->setText(end == length ? QString() : QString::number(end));
}

// Rounds instead of truncating, because a product such as mb * 1000000 can land just under the
// whole number meant.
std::int64_t megabases_to_bp(double mb) { return static_cast<std::int64_t>(std::nearbyint(mb * 1000000)); }

}  // namespace

SvdView& SvdZoom::view() const { return _ctx.view_as<SvdView>(); }

void SvdZoom::connect() {
    SvdView& v = view();
    _ctx.on(v.move_up, [this] { move_up(); });
    _ctx.on(v.move_down, [this] { move_down(); });
    _ctx.on(v.move_left, [this] { move_left(); });
    _ctx.on(v.move_right, [this] { move_right(); });
}

// Returns row start, row end, column start, column end. An empty start field stands for 0 and an
// empty end field for the chromosome's length, l1 for rows and l2 for columns.
std::array<std::int64_t, 4> SvdZoom::get_loci(std::int64_t l1, std::int64_t l2) const {
    const SvdView& v = view();
    const std::optional<std::int64_t> s1 = read_bound(v.loci11->text()), e1 = read_bound(v.loci12->text());
    const std::optional<std::int64_t> s2 = read_bound(v.loci21->text()), e2 = read_bound(v.loci22->text());
    // A region that could not be drawn is not zoomed or moved either.
    check_region(s1, e1, l1, _ctx.state.chr1);
    if (!_ctx.state.tri_mode) check_region(s2, e2, l2, _ctx.state.chr2);
    return {s1.value_or(0), e1.value_or(l1), s2.value_or(0), e2.value_or(l2)};
}

// Rows always come first and columns second; shift and centre_of rely on that order. In the
// triangle view index 1 does not exist.
std::vector<SvdZoom::Axis> SvdZoom::shown_axes() const {
    const SvdView& v = view();
    const std::int64_t l1 = _ctx.chr_len(_ctx.state.chr1), l2 = _ctx.chr_len(_ctx.state.chr2);
    const auto loci = get_loci(l1, l2);
    std::vector<Axis> axes{{loci[0], loci[1], l1, v.loci11, v.loci12}};
    if (!_ctx.state.tri_mode) axes.push_back({loci[2], loci[3], l2, v.loci21, v.loci22});
    return axes;
}

// Shrinks each axis around its middle to about 1 / f of its width. With f = 2, a region from
// 10,000,000 to 20,000,000 gives w = 5,000,000 and d = 2,500,000, so 12,500,000 to 17,500,000
// remains.
void SvdZoom::_zoom_in() {
    const double f = _ctx._get_times(0);
    bool refused = false;
    for (const Axis& axis : shown_axes()) {
        const auto w = static_cast<std::int64_t>(static_cast<double>(axis.end - axis.start) / f);
        const auto d = static_cast<std::int64_t>(std::nearbyint((f - 1) / 2 * static_cast<double>(w)));
        // The limits leave at least one base at a chromosome's edge: an empty region at 0 becomes
        // 0 to 1, and one at the very end starts a base earlier.
        const std::int64_t start = std::min(axis.start + d, axis.length - 1);
        const std::int64_t end = std::max(axis.end - d, std::int64_t{1});
        if (start > end) {
            refused = true;
            continue;
        }
        write_bounds(axis.first, axis.last, start, end);
    }
    if (!refused) _navigation.plot_region(false);
}

// Widens each axis by the factor f around its middle, the reverse of _zoom_in: with f = 2,
// 12,500,000 to 17,500,000 returns to 10,000,000 to 20,000,000. A side that meets the chromosome's
// edge is cut there, and the other side does not make up for it.
void SvdZoom::_zoom_out() {
    const double f = _ctx._get_times(0);
    bool grew = false;
    for (const Axis& axis : shown_axes()) {
        // An axis already at full length keeps its fields, and if that holds for all shown axes
        // there is nothing to redraw.
        if (axis.start == 0 && axis.end == axis.length) continue;
        grew = true;
        const auto d = static_cast<std::int64_t>(
            std::nearbyint((f - 1) / 2 * static_cast<double>(axis.end - axis.start)));
        write_open_bounds(axis.first, axis.last, std::max<std::int64_t>(axis.start - d, 0),
                          std::min(axis.end + d, axis.length), axis.length);
    }
    if (grew) _navigation.plot_region(false);
}

// Moves one axis by a share of its own width; direction is -1 towards the start or 1 towards the
// end. In the triangle view rows must be true, as there is no second axis; the left and right
// moves ensure this by passing tri_mode, the up and down moves by doing nothing.
void SvdZoom::shift(bool rows, int direction) {
    // The triangle view moves only its rows, which run along its horizontal axis.
    const Axis axis = shown_axes()[rows ? 0 : 1];
    const auto step =
        static_cast<std::int64_t>(static_cast<double>(axis.end - axis.start) * _ctx._get_times(1));
    // Near a chromosome's end the window moves as far as it can and keeps its width.
    const std::int64_t room = direction < 0 ? axis.start : axis.length - axis.end;
    // With a 10 Mb window, a share of 0.5 and 2 Mb left, the move is 2 Mb rather than 5. Negative
    // room counts as 0, which also keeps the clamp's bounds in order.
    const std::int64_t d = std::clamp<std::int64_t>(step, 0, std::max<std::int64_t>(room, 0));
    if (d == 0) return;
    write_bounds(axis.first, axis.last, axis.start + direction * d, axis.end + direction * d);
    _navigation.plot_region(false);
}

void SvdZoom::move_up() {
    if (!_ctx.state.tri_mode) shift(true, -1);
}

void SvdZoom::move_down() {
    if (!_ctx.state.tri_mode) shift(true, 1);
}

// In the triangle view the horizontal axis is the row region.
void SvdZoom::move_left() { shift(_ctx.state.tri_mode, -1); }

void SvdZoom::move_right() { shift(_ctx.state.tri_mode, 1); }

// Does nothing until a file is open. The size keys are handled before the "ALL" test, so they work
// over the whole genome too, while the letter keys need a chromosome pair.
void SvdZoom::_key_event(QKeyEvent* event) {
    if (!_ctx.state.file_path) return;
    const int key = event->key();
    if (key == Qt::Key_Equal || key == Qt::Key_Minus) {
        const int dpi = _ctx.state.dpi1.value_or(library::DEFAULT_STD_DPI);
        // Steps of 25 within 100 to 400: from 390, the equals key goes to 400 and minus to 365.
        view().fig1_size_slider->setValue(key == Qt::Key_Equal ? std::min(dpi + 25, 400)
                                                               : std::max(dpi - 25, 100));
        _display._set_fig1_size();
        return;
    }
    if (_ctx.state.chr1 == "ALL") return;
    switch (key) {
        case Qt::Key_I:
            return _zoom_in();
        case Qt::Key_O:
            return _zoom_out();
        case Qt::Key_W:
            return move_up();
        case Qt::Key_S:
            return move_down();
        case Qt::Key_A:
            return move_left();
        case Qt::Key_D:
            return move_right();
        case Qt::Key_C:
            return _navigation.back_to_chrom();
        default:
            return;
    }
}

// Leaves about a third of each axis, centred on the pointer. For 60 Mb shown and a centre at 20
// Mb, w is 10 Mb and the result 10 to 30 Mb.
void SvdZoom::point_zoom_in(double x_mb, double y_mb) {
    const std::vector<Axis> axes = shown_axes();
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const Axis& axis = axes[i];
        const std::int64_t centre = megabases_to_bp(centre_of(i, x_mb, y_mb));
        const std::int64_t w = (axis.end - axis.start) / 6;
        // Near an edge both sides shrink alike, so the pointer's position stays in the middle:
        // with w = 10 Mb and a centre at 4 Mb, half is 4 Mb and the region 0 to 8 Mb.
        const std::int64_t left = centre - w < 0 ? centre : w;
        const std::int64_t right = centre + w > axis.length ? axis.length - centre : w;
        const std::int64_t half = std::min(left, right);
        write_bounds(axis.first, axis.last, std::max<std::int64_t>(centre - half, 0),
                     std::min(centre + half, axis.length));
    }
    _navigation.plot_region(true);
}

void SvdZoom::point_zoom_out(double x_mb, double y_mb) {
    const std::vector<Axis> axes = shown_axes();
    // When every shown axis already covers its chromosome, the only wider view is the whole
    // genome, which is opened after the loop.
    const bool whole = std::all_of(axes.begin(), axes.end(), [](const Axis& axis) {
        return axis.start == 0 && axis.end == axis.length;
    });
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const Axis& axis = axes[i];
        // One and a half widths on each side triple the region, countering the third of
        // point_zoom_in. From 10 to 30 Mb with the centre at 20 Mb, w is 30 Mb, so the start is
        // cut to 0, leaving its field empty, and the end becomes 50 Mb.
        const auto w = static_cast<std::int64_t>(static_cast<double>(axis.end - axis.start) * 1.5);
        const std::int64_t centre = megabases_to_bp(centre_of(i, x_mb, y_mb));
        write_open_bounds(axis.first, axis.last, std::clamp<std::int64_t>(centre - w, 0, axis.length),
                          std::clamp<std::int64_t>(centre + w, 0, axis.length), axis.length);
    }
    if (whole) _navigation.go_whole_genome();
    _navigation.plot_region(true);
}

// Here axis is an index into shown_axes, 0 for rows and 1 for columns.
double SvdZoom::centre_of(std::size_t axis, double x_mb, double y_mb) const {
    // The rows run vertically, except in the triangle view, where they run along the horizontal axis.
    return axis == 0 && !_ctx.state.tri_mode ? y_mb : x_mb;
}
