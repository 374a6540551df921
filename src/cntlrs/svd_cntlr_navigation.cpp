// Zoom, move, keys and wheel of the Discovery window: each changes the region fields and redraws.
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "views/svd_view.h"

namespace {

// Counted from the moment the last accepted event began, so the time spent redrawing is part of
// the pause.
constexpr double kWheelPause = 2.0;  // seconds between two accepted wheel events

// Writes both numbers even when they are 0 or the chromosome's length, unlike write_open_bounds,
// which turns those two into empty fields.
void write_bounds(QLineEdit* start_field, QLineEdit* end_field, std::int64_t start, std::int64_t end) {
    start_field->setText(QString::number(start));
    end_field->setText(QString::number(end));
}

// The bounds as fields show them: a bound at the chromosome's start or end leaves its field empty.
void write_open_bounds(QLineEdit* start_field, QLineEdit* end_field, std::int64_t start, std::int64_t end,
                       std::int64_t length) {
    // On a chromosome of 100,000,000, the region 0 to 75,000,000 shows as an empty start and
    // "75000000". get_loci reads the empty field back as 0, so the two forms mean the same region.
    start_field->setText(start == 0 ? QString() : QString::number(start));
    end_field->setText(end == length ? QString() : QString::number(end));
}

}  // namespace

// Returns row start, row end, column start and column end, in that order; callers index the array
// by position. A field without a value stands for the chromosome's own start or end, taken from l1
// for rows and l2 for columns. The triangle view leaves the column fields out of the check,
// because the row region alone describes what it shows.
std::array<std::int64_t, 4> SvdCntlr::get_loci(std::int64_t l1, std::int64_t l2) const {
    const SvdView* v = view();
    const std::optional<std::int64_t> s1 = read_bound(v->loci11->text()), e1 = read_bound(v->loci12->text());
    const std::optional<std::int64_t> s2 = read_bound(v->loci21->text()), e2 = read_bound(v->loci22->text());
    // A region that could not be drawn is not zoomed or moved either.
    check_region(s1, e1, l1, _chr1);
    if (!_tri_mode) check_region(s2, e2, l2, _chr2);
    return {s1.value_or(0), e1.value_or(l1), s2.value_or(0), e2.value_or(l2)};
}

// Shrinks each axis about its middle to 1/f of its width. The triangle view has no column region
// of its own, so there the row fields alone change.
void SvdCntlr::_zoom_in() {
    SvdView* v = view();
    const double f = _get_times(0);
    const std::int64_t l1 = len1(), l2 = len2();
    const auto loci = get_loci(l1, l2);
    bool refused = false;
    const auto shrink = [&](std::int64_t start, std::int64_t end, std::int64_t length, QLineEdit* first,
                            QLineEdit* last) {
        // The new width w is taken first and (f - 1) / 2 of it is cut from either side, which
        // leaves about w in the middle. With f = 2, the region 0 to 100,000,000 gives w =
        // 50,000,000 and d = 25,000,000, so 25,000,000 to 75,000,000 remains.
        const auto w = static_cast<std::int64_t>(static_cast<double>(end - start) / f);
        const auto d = static_cast<std::int64_t>(std::nearbyint((f - 1) / 2 * static_cast<double>(w)));
        // The start stays below the chromosome's length and the end stays at 1 or more, whatever
        // the rounding of w and d gives.
        const std::int64_t new_start = std::min(start + d, length - 1), new_end = std::max(end - d, std::int64_t{1});
        if (new_start > new_end) {
            refused = true;
            return;
        }
        write_bounds(first, last, new_start, new_end);
    };
    shrink(loci[0], loci[1], l1, v->loci11, v->loci12);
    if (!_tri_mode) shrink(loci[2], loci[3], l2, v->loci21, v->loci22);
    if (refused) return;
    // A cleared flag leaves the resolution to the automatic choice, so that it can follow the new
    // width instead of staying where the user last set it.
    _res_clicked = false;
    _plot();
}

// Undoes a zoom in by the same factor: (f - 1) / 2 of the present width is added on either side.
// With f = 2, the region 25,000,000 to 75,000,000 grows by 25,000,000 each way to 0 to
// 100,000,000.
void SvdCntlr::_zoom_out() {
    SvdView* v = view();
    const double f = _get_times(0);
    const std::int64_t l1 = len1(), l2 = len2();
    const auto loci = get_loci(l1, l2);
    bool grew = false;
    const auto widen = [&](std::int64_t start, std::int64_t end, std::int64_t length, QLineEdit* first,
                           QLineEdit* last) {
        // An axis already showing its whole chromosome is left alone. When that holds for the axes
        // in use, grew stays false and nothing is redrawn.
        if (start == 0 && end == length) return;
        grew = true;
        const auto d = static_cast<std::int64_t>(std::nearbyint((f - 1) / 2 * static_cast<double>(end - start)));
        // Each side is cut off at the chromosome's limit on its own, and the part lost there is
        // not added to the other side: 0 to 50,000,000 of 100,000,000 with f = 2 becomes 0 to
        // 75,000,000.
        write_open_bounds(first, last, std::max<std::int64_t>(start - d, 0), std::min(end + d, length), length);
    };
    widen(loci[0], loci[1], l1, v->loci11, v->loci12);
    if (!_tri_mode) widen(loci[2], loci[3], l2, v->loci21, v->loci22);
    if (!grew) return;
    _res_clicked = false;
    _plot();
}

// Moves one axis by the chosen fraction of its width; direction is -1 towards the chromosome's
// start and 1 towards its end. Both fields move by the same d, which is what preserves the width.
void SvdCntlr::shift(bool rows, int direction) {
    SvdView* v = view();
    const std::int64_t length = rows ? len1() : len2();
    const auto loci = get_loci(len1(), len2());
    const std::int64_t start = rows ? loci[0] : loci[2], end = rows ? loci[1] : loci[3];
    const auto step = static_cast<std::int64_t>(static_cast<double>(end - start) * _get_times(1));
    // Near a chromosome's end the window moves as far as it can and keeps its width.
    const std::int64_t room = direction < 0 ? start : length - end;
    // With a length of 100,000,000, a window from 85,000,000 to 95,000,000 and a step of
    // 10,000,000, the room is 5,000,000 and the window stops at 90,000,000 to 100,000,000. The
    // inner max matters because std::clamp needs an upper limit no lower than its lower one.
    const std::int64_t d = std::clamp<std::int64_t>(step, 0, std::max<std::int64_t>(room, 0));
    if (d == 0) return;
    write_bounds(rows ? v->loci11 : v->loci21, rows ? v->loci12 : v->loci22, start + direction * d,
                 end + direction * d);
    _res_clicked = false;
    _plot();
}

// Up leads to smaller row positions. The triangle view has no separate row axis on screen, so up
// and down do nothing there.
void SvdCntlr::move_up() {
    if (!_tri_mode) shift(true, -1);
}

void SvdCntlr::move_down() {
    if (!_tri_mode) shift(true, 1);
}

// In the triangle view the horizontal axis is the row region.
void SvdCntlr::move_left() { shift(_tri_mode, -1); }

void SvdCntlr::move_right() { shift(_tri_mode, 1); }

// The equals and minus keys change the figure size and work over the whole genome as well; the
// letter keys navigate and need a chromosome pair on show. Without a file no key has an effect.
void SvdCntlr::_key_event(QKeyEvent* event) {
    if (!file_path) return;
    SvdView* v = view();
    const int key = event->key();
    if (key == Qt::Key_Equal || key == Qt::Key_Minus) {
        const int dpi = _dpi1.value_or(library::DEFAULT_STD_DPI);
        // Steps of 25 held within 100 to 400: from 390 the next step up gives 400, not 415. The
        // slider is set before _set_fig1_size is called.
        v->fig1_size_slider->setValue(key == Qt::Key_Equal ? std::min(dpi + 25, 400) : std::max(dpi - 25, 100));
        _set_fig1_size();
        return;
    }
    if (_chr1 == "ALL") return;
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
            return back_to_chrom();
        default:
            return;
    }
}

// Turns figure coordinates into megabases: the axis value is divided by t and the start of the
// region on show is added. With t = 20, e = 0 and a region starting at 30 Mb, an x of 100 reads
// 100 / 20 + 30 = 35 Mb. Columns take their start from loci21 and rows from loci11.
SvdCntlr::Position SvdCntlr::pointer_position(double xdata, double ydata) const {
    const double t = library::get_times(_res), e = library::get_error(_res);
    const double x = round_to(xdata, 4) + e / t, y = round_to(ydata, 4) + e / t;
    const double s1 = start_mb(view()->loci11->text()), s2 = start_mb(view()->loci21->text());
    // The horizontal axis carries the row region here, so x is offset by the row start and y_mb is
    // a mere 0 that callers must not use. A negative y lies off the map.
    if (_tri_mode) return {round_to(x / t + s1, 4), 0, ydata >= 0};
    const double y_mb = round_to(y / t + s1, 4);
    return {round_to(x / t + s2, 4), y_mb, y_mb <= map_height() / t + s1};
}

std::string SvdCntlr::chromosome_at(double bins) const {
    // The figure builder keeps the file it drew from open; the pointer reads it between plots.
    if (!_canvas->clr) throw std::runtime_error("No contact-matrix file is drawn.");
    const std::vector<std::string> kept = library::get_kept_chroms(*_canvas->clr);
    // Besides giving a clear message, this keeps the clamp below valid, as its range runs from 1
    // to the number of chromosomes.
    if (kept.empty()) throw std::runtime_error("The file holds no chromosome to show.");
    const std::vector<std::int64_t> offsets = library::get_cum_sum(*_canvas->clr, _res);
    // A position on a boundary belongs to the chromosome before it; the first bin to the first chromosome.
    const auto t = static_cast<std::int64_t>(std::trunc(bins));
    // k is the index of the first offset not below t, and the chromosome is the one before it.
    // With offsets 0, 100 and 180, t = 100 gives k = 1 and the first chromosome, while t = 101
    // gives k = 2 and the second. A position past the last offset is clamped to the last
    // chromosome.
    const auto k = std::find_if(offsets.begin(), offsets.end(), [t](std::int64_t o) { return t <= o; }) -
                   offsets.begin();
    return library::chrom_key(kept[std::size_t(std::clamp<std::ptrdiff_t>(k, 1, std::ssize(kept)) - 1)]);
}

void SvdCntlr::open_chromosome_pair(double x_bins, double y_bins) {
    SvdView* v = view();
    // The boxes list the file's own names ("chr1" or "1"); the position gives the name without "chr".
    const auto listed = [](QComboBox* box, const std::string& key) {
        // Entry 0 is skipped because it stands for the whole genome ("ALL").
        for (int i = 1; i < box->count(); ++i) {
            if (library::chrom_key(box->itemText(i).toStdString()) == key) return i;
        }
        throw std::runtime_error("The chromosome " + key + " is not listed.");
    };
    // Rows come from y and columns from x. Both look-ups finish before a box is changed, so a
    // chromosome that is not listed throws with the selection as it was.
    const int rows = listed(v->chr1_box, chromosome_at(y_bins)),
              cols = listed(v->chr2_box, chromosome_at(x_bins));
    v->chr1_box->setCurrentIndex(rows);
    v->chr2_box->setCurrentIndex(cols);
    _chr1 = v->chr1_box->currentText().toStdString();
    _chr2 = v->chr2_box->currentText().toStdString();
    _set_button(true);
    if (_chr1 != _chr2) v->tri_mode->setEnabled(false);
    _model->clear();
    const std::vector<std::string> resolutions = _file_resolutions();
    if (std::find(resolutions.begin(), resolutions.end(), "500000") != resolutions.end()) {
        _res = 500000;
        v->res_box->setCurrentText("500kb");
    }
    _res_clicked = false;
    _plot();
}

// Narrows each axis to a third of its width, centred on the given point. The triangle view passes
// x for the row region, since that is the axis it draws horizontally.
void SvdCntlr::point_zoom_in(double x_mb, double y_mb) {
    SvdView* v = view();
    const std::int64_t l1 = len1(), l2 = len2();
    const auto loci = get_loci(l1, l2);
    const auto narrow = [](std::int64_t start, std::int64_t end, std::int64_t centre, std::int64_t length,
                           QLineEdit* first, QLineEdit* last) {
        const std::int64_t w = (end - start) / 6;
        // The half width shrinks near a chromosome's end so that the point stays in the middle.
        // For 0 to 60,000,000, w is 10,000,000: a centre at 30,000,000 gives 20,000,000 to
        // 40,000,000, while one at 4,000,000 gives 0 to 8,000,000.
        const std::int64_t left = centre - w < 0 ? centre : w;
        const std::int64_t right = centre + w > length ? length - centre : w;
        const std::int64_t half = std::min(left, right);
        write_bounds(first, last, std::max<std::int64_t>(centre - half, 0), std::min(centre + half, length));
    };
    const auto bp = [](double mb) { return static_cast<std::int64_t>(std::nearbyint(mb * 1000000)); };
    narrow(loci[0], loci[1], bp(_tri_mode ? x_mb : y_mb), l1, v->loci11, v->loci12);
    if (!_tri_mode) narrow(loci[2], loci[3], bp(x_mb), l2, v->loci21, v->loci22);
    _res_clicked = false;
    _model->clear();
    _plot();
}

// Resets selection and controls without drawing; the caller plots afterwards. The column box is
// enabled here because the triangle view may have disabled it.
void SvdCntlr::go_whole_genome() {
    SvdView* v = view();
    _chr1 = _chr2 = "ALL";
    v->chr1_box->setCurrentIndex(0);
    v->chr2_box->setCurrentIndex(0);
    _set_button(false);
    v->chr2_box->setEnabled(true);
    v->tri_mode->setChecked(false);
    _tri_mode = false;
    _dpi1 = library::DEFAULT_STD_DPI;
}

void SvdCntlr::_wheel_move(const plot::MouseEvent& event) {
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (wheel_zoom_lock || !event.data || now - start_time < kWheelPause) return;
    wheel_zoom_lock = true;
    start_time = now;
    // The destructor releases the lock on every way out, including the early returns and an
    // exception from plotting. Without it a failed redraw would leave the wheel dead.
    struct Unlock {
        bool& lock;
        ~Unlock() { lock = false; }
    } unlock{wheel_zoom_lock};
    SvdView* v = view();
    const double xdata = event.data->x(), ydata = event.data->y();
    const bool whole = _chr1 == "ALL";
    if (event.step == plot::WheelStep::Up) {
        if (whole) {
            _res_clicked = false;
            _model->clear();
            _plot();
            return;
        }
        const Position p = pointer_position(xdata, ydata);
        if (!p.on_map) return;
        const std::int64_t l1 = len1(), l2 = len2();
        const auto loci = get_loci(l1, l2);
        const auto widen = [](std::int64_t start, std::int64_t end, double centre_mb, std::int64_t length,
                              QLineEdit* first, QLineEdit* last) {
            // 1.5 times the old width goes on either side of the pointer, so the view becomes
            // three times as wide before it is cut to the chromosome: 40,000,000 to 60,000,000
            // with the pointer at 50,000,000 becomes 20,000,000 to 80,000,000.
            const auto w = static_cast<std::int64_t>(static_cast<double>(end - start) * 1.5);
            const auto centre = static_cast<std::int64_t>(std::nearbyint(centre_mb * 1000000));
            write_open_bounds(first, last, std::clamp<std::int64_t>(centre - w, 0, length),
                              std::clamp<std::int64_t>(centre + w, 0, length), length);
        };
        const bool full1 = loci[0] == 0 && loci[1] == l1, full2 = loci[2] == 0 && loci[3] == l2;
        widen(loci[0], loci[1], _tri_mode ? p.x_mb : p.y_mb, l1, v->loci11, v->loci12);
        if (!_tri_mode) widen(loci[2], loci[3], p.x_mb, l2, v->loci21, v->loci22);
        // The test uses the bounds from before this step: a view that already showed whole
        // chromosomes has nothing left to widen and goes out to the whole genome. Outside the
        // triangle view both axes must have been full.
        if (_tri_mode ? full1 : full1 && full2) go_whole_genome();
        _res_clicked = false;
        _model->clear();
        _plot();
        return;
    }
    if (whole) {
        // Over the whole genome the wheel opens the chromosome pair under the pointer instead of
        // narrowing a region, with the zoom and move factors set back to their first entries.
        const double t = library::get_times(_res), e = library::get_error(_res);
        v->zoom_times->setCurrentIndex(0);
        v->move_times->setCurrentIndex(0);
        return open_chromosome_pair(round_to(xdata, 4) + e / t, round_to(ydata, 4) + e / t);
    }
    const Position p = pointer_position(xdata, ydata);
    if (p.on_map) point_zoom_in(p.x_mb, p.y_mb);
}
