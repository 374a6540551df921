/*
 * Keeps the resolution in the shared view state, the resolution box and the drawn model in step. A
 * user's pick goes through _set_res, which redraws through the mode's steps and returns to the
 * earlier resolution if the file cannot draw the new one. _auto_res instead works from the region
 * sizes and changes only the state and the box, leaving the drawing to its caller. The resolution
 * list is expected finest first and not empty, because the front and back entries serve as finest
 * and coarsest.
 */
#include "cntlrs/resolution_control.h"

#include <QComboBox>
#include <algorithm>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/display_control.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "utilities/library/resolution.h"
#include "views/abs_view.h"

namespace {

// A step of the automatic resolution: past `span` the resolution is kept at least (zoom out) or at most
// (zoom in) `bound`, taking the first of `wanted` that the file offers.
struct Step {
    std::int64_t span;
    std::int64_t bound;
    std::vector<std::int64_t> wanted;
};

// Rows run from the widest span down, so the first row that a range exceeds is the strictest one
// that applies. Sorting them the other way would stop at the 800 kb row for nearly every view.
const Step kZoomOut[] = {
    {200000000, 500000, {500000}},     {100000000, 250000, {250000}},    {40000000, 100000, {100000}},
    {16000000, 50000, {40000, 50000}}, {8000000, 20000, {20000, 25000}}, {4000000, 10000, {10000}},
    {2000000, 5000, {5000}},           {1600000, 2000, {2000}},          {800000, 1000, {1000}}};
// Rows run from the narrowest span up, for the same reason: the first row that a range falls below
// sets the tightest limit.
const Step kZoomIn[] = {
    {800000, 1000, {1000}},        {1600000, 2000, {2000}},           {4000000, 5000, {5000}},
    {8000000, 10000, {10000}},     {16000000, 25000, {20000, 25000}}, {40000000, 50000, {40000, 50000}},
    {100000000, 100000, {100000}}, {200000000, 250000, {250000}}};

}  // namespace

bool offers_resolution(const std::vector<std::string>& resolutions, std::int64_t res) {
    // The comparison is between texts, so an entry has to be plain decimal digits, such as
    // "10000", to match.
    return std::find(resolutions.begin(), resolutions.end(), std::to_string(res)) != resolutions.end();
}

void ResolutionControl::connect() {
    AbsView* v = _ctx.view;
    // QComboBox emits activated only for a user's choice, so the setCurrentText calls in this
    // class do not lead back into _set_res.
    QObject::connect(v->res_box, &QComboBox::activated, v, [this] { _ctx.guard([this] { _set_res(); }); });
}

void ResolutionControl::_set_res() {
    ViewState& s = _ctx.state;
    AbsModel* model = _ctx.model;
    // Set before any early return: the flag marks the resolution as the user's own, which
    // SvdCntlr::choose_resolution then questions rather than replaces.
    s.res_clicked = true;
    s.res = library::get_res_num(_ctx.view->res_box->currentText().toStdString());
    if (s.chr1 == "ALL") s.dpi1 = library::DEFAULT_STD_DPI;
    if (s.res == model->get_res()) return;
    if (!s.file_path) return _ctx._import_cooler_file();
    // Both values are read before _plot, because drawing at another resolution may clear the
    // model, as SvdCntlr::forget_other_region does.
    const std::int64_t previous = model->get_res();
    const bool had_reconstruction = !model->heatmap2_is_empty();
    const PlotOutcome outcome = _ctx.steps._plot();
    if (outcome == PlotOutcome::Drawn && had_reconstruction) _ctx.steps._reconstruct();
    if (outcome != PlotOutcome::MissingColumn) return;
    // State, box and balance all have to be back in place before the second _plot, which reads its
    // settings from them.
    s.res = previous;
    _ctx.view->res_box->setCurrentText(qt(library::get_res_name(previous)));
    _display._show_norm_texts(library::Balance::Raw);
    model->set_balance(library::Balance::Raw);
    _ctx.steps._plot();
    if (had_reconstruction) _ctx.steps._reconstruct();
}

void ResolutionControl::_set_res_box(const std::vector<std::string>& resolutions) {
    ViewState& s = _ctx.state;
    QComboBox* box = _ctx.view->res_box;
    if (!offers_resolution(resolutions, s.res)) {
        // The coarsest entry replaces a resolution that this file lacks, and the state changes
        // before the box is filled so that the last line can select it.
        s.res = std::stoll(resolutions.back());
        _ctx.view->refresh_message_box("Warning!", "Resolution not found!", "Warning");
    }
    box->clear();
    for (const std::string& res : resolutions) box->addItem(qt(library::get_res_name(std::stoll(res))));
    box->setCurrentText(qt(library::get_res_name(s.res)));
}

// Two passes: the first coarsens a resolution too fine for the wider range, the second refines one
// too coarse for the narrower range. For 30 Mb by 30 Mb at 10 kb, the first pass stops at the 16
// Mb row (bound 50 kb) and takes 40 kb if offered, else 50 kb, else the next coarser entry. The
// second stops at its 40 Mb row, where 40 kb is already within the 50 kb bound.
void ResolutionControl::_auto_res(std::int64_t range1, std::int64_t range2) {
    std::int64_t& res = _ctx.state.res;
    const std::vector<std::string>& list = _ctx.state.resolutions;
    const int last = static_cast<int>(list.size()) - 1;
    // currentIndex is -1 when the box has no selection; clamping it, and both neighbours below,
    // keeps the lookups inside the list.
    const int cur = std::clamp(_ctx.view->res_box->currentIndex(), 0, last);
    const std::int64_t coarser = std::stoll(list[static_cast<std::size_t>(std::min(cur + 1, last))]);
    const std::int64_t finer = std::stoll(list[static_cast<std::size_t>(std::max(cur - 1, 0))]);
    const auto pick = [&](const Step& step, std::int64_t fallback) {
        for (std::int64_t wanted : step.wanted) {
            if (offers_resolution(list, wanted)) return wanted;
        }
        return fallback;
    };
    for (const Step& step : kZoomOut) {
        if (range1 <= step.span && range2 <= step.span) continue;
        if (res < step.bound) res = pick(step, coarser);
        // Only the first matching row counts, even when the resolution already meets its bound.
        break;
    }
    for (const Step& step : kZoomIn) {
        if (range1 >= step.span && range2 >= step.span) continue;
        // Below 800 kb the finest entry stands in for a missing 1 kb, not the next finer one.
        if (res > step.bound) res = pick(step, step.span == 800000 ? std::stoll(list.front()) : finer);
        break;
    }
    _ctx.view->res_box->setCurrentText(qt(library::get_res_name(res)));
}

std::int64_t ResolutionControl::_whole_genome_res() const {
    constexpr std::int64_t whole_genome_res = 1000000;
    const std::vector<std::string>& resolutions = _ctx.state.resolutions;
    return offers_resolution(resolutions, whole_genome_res) ? whole_genome_res
                                                            : std::stoll(resolutions.back());
}

bool ResolutionControl::_too_fine(std::int64_t widest, std::int64_t res) {
    // A 60 Mb view is too wide for 10 kb (6000 bins a side) but not for 25 kb; above 100 Mb even
    // 100 kb is questioned.
    return (widest > 50000000 && res <= 10000) || (widest > 100000000 && res <= 100000);
}

bool ResolutionControl::_still_wanted_at_fine_resolution() const {
    return _ctx.view->refresh_message_box(
               "Warning!",
               "Resolution is too high for the selected range! Do you still want to plot the heatmap?",
               "Confirm") != 0;
}
