// The pointer on the Discovery figure (read-outs, double-click, drag selection) and the two windows a
// selection leads to: "Please Select" and "Call SV".
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/sv_call_runner.h"
#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "views/svd_view.h"

namespace {

// The limit itself is excluded: a span of exactly 10 Mb is refused.
constexpr double kMaxSvRegionMb = 10;

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// A single press records where a drag starts, for _on_release to complete. A double-click opens
// the pair under the pointer over the whole genome, narrows the region on the map, and off the map
// looks for a gene at that place.
void SvdCntlr::_on_press1(const plot::MouseEvent& event) {
    if (!event.data) return;
    const double t = library::get_times(_res), e = library::get_error(_res);
    const double xdata = event.data->x(), ydata = event.data->y();
    if (!event.dblclick) {
        // Stored as a distance from the start of the view, without the region's offset.
        // _on_release applies the same rounding and division, so its equality test against these
        // values is meaningful.
        orig_x = round_to(xdata + e, 4) / t;
        orig_y = round_to(ydata + e, 4) / t;
        return;
    }
    if (_chr1 == "ALL") return open_chromosome_pair(round_to(xdata, 4) + e / t, round_to(ydata, 4) + e / t);
    const Position p = pointer_position(xdata, ydata);
    if (p.on_map) return point_zoom_in(p.x_mb, p.y_mb);
    const double s2 = start_mb(view()->loci21->text());
    // The region's start s2 is multiplied by t to bring it from megabases to the axis unit before
    // it is added to the pointer's y. No gene at that position gives null, and the double-click
    // then does nothing.
    const Gene* gene = _model->get_gene_by_pos(map_height(), round_to(xdata, 4) + e / t,
                                               round_to(ydata, 4) + e / t + s2 * t);
    if (gene) _show_gene_window(*gene, _chr1);
}

// Completes the drag begun in _on_press1 and opens the selection window; ms_zoom_in and ms_call_sv
// later read what is stored here.
void SvdCntlr::_on_release(const plot::MouseEvent& event) {
    if (!event.data) return;
    const double t = library::get_times(_res), e = library::get_error(_res);
    const double x = round_to(event.data->x() + e, 4) / t, y = round_to(event.data->y() + e, 4) / t;
    // A drag without extent in x or y encloses no area, which covers the plain click. The earlier
    // selection then stays as it was.
    if (x == orig_x || y == orig_y) return;
    const double s1 = start_mb(view()->loci11->text());
    // The triangle view keeps its column fields empty, so its horizontal positions count from the
    // row start.
    const double column_offset = _tri_mode ? s1 : start_mb(view()->loci21->text());
    // Sorting with min and max makes the direction of the drag irrelevant: from 8 to 5 in a view
    // starting at 20 Mb gives 25 to 28 Mb.
    const double col_start = std::min(orig_x, x) + column_offset, col_end = std::max(orig_x, x) + column_offset;
    const double row_start = std::min(orig_y, y) + s1, row_end = std::max(orig_y, y) + s1;
    const auto bp = [](double mb) { return std::to_string(static_cast<std::int64_t>(std::ceil(mb * 1000000))); };
    // The two arrays are ordered differently: current_bins holds rows first, as text in base
    // pairs, while current_loci holds columns first, in megabases. Readers of either must keep to
    // its own order.
    current_bins = {bp(row_start), bp(row_end), bp(col_start), bp(col_end)};
    current_loci = {col_start, col_end, row_start, row_end};
    view()->mouse_select_window->show();
}

// Shows the position under the pointer and picks the cursor. The y read-out is worked out first,
// because whether the pointer is still on the map decides if the x read-out is updated.
void SvdCntlr::_on_move1(const plot::MouseEvent& event) {
    SvdView* v = view();
    const double t = library::get_times(_res), e = library::get_error(_res);
    const bool whole = _chr1 == "ALL";
    const double s1 = start_mb(v->loci11->text()), s2 = start_mb(v->loci21->text());
    const double y_bottom = map_height() / t + s1;
    // Over the whole genome at resolutions above 1 Mb the axis unit is a bin, not a megabase.
    const auto genome_bins = [&](double mb) { return _res > 1000000 ? mb * t : mb; };
    double y = 0;
    if (!event.data) {
        v->coord_x->setText("Chr #1(Y): ");
        v->coord_y->setText("Chr #2(X): ");
        _view->set_cursor("arrow", 1);
        return;
    }
    _view->set_cursor("search", 1);
    // Adds e, rounds to four decimals and then divides by t, in step with the press and release
    // handlers.
    y = round_to(event.data->y() + e, 4) / t;
    if (whole) {
        v->coord_x->setText(qt("chr" + chromosome_at(genome_bins(y))));
    } else {
        y = round_to(y + s1, 4);
        if (y <= y_bottom) {
            v->coord_x->setText(qt(_chr1) + "(Y): " + decimal_text(y) + "Mb");
        } else {
            _view->set_cursor("gene", 1);
            v->coord_x->setText(qt(_chr1) + "(Y):    ");
        }
    }
    const double x = round_to(event.data->x() + e, 4) / t;
    if (whole) {
        v->coord_y->setText(qt("chr" + chromosome_at(genome_bins(x))));
    } else if (y <= y_bottom) {
        // Below the map this is skipped, so the column label keeps its last text while the pointer
        // is over the genes.
        v->coord_y->setText(qt(_chr2) + "(X): " + decimal_text(round_to(x + s2, 4)) + "Mb");
    }
    // The triangle view replaces what was written above: one horizontal position counted from the
    // row start, an empty second label, and a cursor that depends on the sign of y.
    if (_tri_mode) {
        v->coord_x->setText(qt(_chr2) + "(X): " + decimal_text(round_to(x + s1, 4)) + "Mb");
        v->coord_y->clear();
        _view->set_cursor(event.data->y() < 0 ? "gene" : "search", 1);
    }
}

void SvdCntlr::ms_zoom_in() {
    SvdView* v = view();
    v->mouse_select_window->close();
    // The horizontal span sits in entries 2 and 3. In the triangle view that axis is the row
    // region, so the span goes into the row fields and the vertical one is ignored.
    if (_tri_mode) {
        v->loci11->setText(qt(current_bins[2]));
        v->loci12->setText(qt(current_bins[3]));
    } else {
        v->loci11->setText(qt(current_bins[0]));
        v->loci12->setText(qt(current_bins[1]));
        v->loci21->setText(qt(current_bins[2]));
        v->loci22->setText(qt(current_bins[3]));
    }
    _res_clicked = false;
    _plot();
}

// Copies the selection into the SV form and opens it; nothing is called until call_sv runs. The
// cutoff and the output name are left as they stand.
void SvdCntlr::ms_call_sv() {
    SvdView* v = view();
    v->mouse_select_window->close();
    // Entries 0 and 1 are the column span, 2 and 3 the row span; both must be under the limit. A
    // selection from 12 to 21 Mb by 30 to 41 Mb is refused for its 11 Mb of rows.
    if (!(current_loci[1] - current_loci[0] < kMaxSvRegionMb && current_loci[3] - current_loci[2] < kMaxSvRegionMb)) {
        _view->refresh_message_box("Call SV", "Region is larger than 10mb, please re-select!", "Warning");
        return;
    }
    v->sv_chr1->setCurrentText(qt(_chr1));
    v->sv_chr2->setCurrentText(qt(_chr2));
    v->sv_loci11->setText(qt(current_bins[0]));
    v->sv_loci12->setText(qt(current_bins[1]));
    v->sv_loci21->setText(qt(current_bins[2]));
    v->sv_loci22->setText(qt(current_bins[3]));
    const std::string& balance = _model->get_balance();
    // Any balance other than "raw" or "ice" selects the third entry.
    v->sv_bal->setCurrentIndex(balance == "raw" ? 0 : balance == "ice" ? 1 : 2);
    v->sv_window->show();
}

void SvdCntlr::open_sv_window() { view()->sv_window->show(); }

// Closing also empties the form, so its values must be read before this is called. The output name
// is kept.
void SvdCntlr::close_sv_window() {
    SvdView* v = view();
    v->sv_window->close();
    v->sv_chr1->setCurrentIndex(0);
    v->sv_chr2->setCurrentIndex(0);
    for (QLineEdit* field : {v->sv_loci11, v->sv_loci12, v->sv_loci21, v->sv_loci22}) field->clear();
    v->sv_bal->setCurrentIndex(0);
    v->sv_cutoff->setValue(0.5);
}

// Reads the form into a request, closes the window and hands the request to the runner, which
// reports through the callback. While a run is under way a further call is ignored.
void SvdCntlr::call_sv() {
    SvdView* v = view();
    if (_sv_runner->running()) return;
    const std::string chr1 = v->sv_chr1->currentText().toStdString();
    const std::string chr2 = v->sv_chr2->currentText().toStdString();
    if (!file_path) throw InputError("Open a Cooler file before calling SVs.");
    if ((chr1 == "chrY" || chr2 == "chrY") && !_file_chromosomes.contains("chrY")) {
        _view->refresh_message_box("Warning!", "Chromosome Y not found! Please re-select!", "Warning");
        close_sv_window();
        return;
    }
    // The fields accept any text: each must hold a position, and the request is checked before anything runs.
    const auto position = [](const QLineEdit* field) {
        const std::optional<std::int64_t> value = read_bound(field->text());
        if (!value) throw InputError("Each SV region needs a start and an end in base pairs.");
        return *value;
    };
    // The form is read in full before close_sv_window clears it. If a position is missing, the
    // exception leaves this method first, so the window stays open with the entries to correct.
    SvCallRunner::Request request{library::file_address(open_file(), std::to_string(_res)),
                                  chr1,
                                  position(v->sv_loci11),
                                  position(v->sv_loci12),
                                  chr2,
                                  position(v->sv_loci21),
                                  position(v->sv_loci22),
                                  v->sv_bal->currentText().toStdString(),
                                  v->sv_cutoff->value(),
                                  v->sv_output_name->text().toStdString()};
    close_sv_window();
    // The callback uses this controller and its view, so both must outlive the run. A cancelled
    // run ends without a message; a model fault adds advice on where the model file belongs.
    _sv_runner->start(request, [this](const SvCallRunner::Outcome& outcome) {
        if (outcome.cancelled) return;
        const QString home = qt(library::HOME_DIR());
        if (outcome.report) {
            _view->refresh_message_box("Call SV", qt(*outcome.report) + "\nSV list is exported to " + home, "Message");
        } else if (outcome.model_fault) {
            const QString advice =
                "Something wrong! Please make sure you download the correct model file and put it under " +
                home;
            _view->refresh_message_box("Error!", advice + "\n" + qt(outcome.error), "Warning");
        } else {
            _view->refresh_message_box("Error!", qt(outcome.error), "Warning");
        }
    });
}
