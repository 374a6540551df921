/*
 * Carries user actions from the widgets to the mode's steps and puts the resulting figures on
 * show. Handlers connected with on() run inside guard(), which turns exceptions into message
 * boxes. Reads of the open file go through open_file(), whose InputError ends up there as a
 * warning, and share one OpenedFile kept in the view state. The methods are const yet change that
 * state, because the context holds it by reference.
 */
#include "cntlrs/cntlr_context.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "models/abs_model.h"
#include "platform/plot/figure.h"
#include "platform/plot/figure_canvas.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

namespace {

constexpr double kDrawnMargin = 4;  // pixels kept free around the drawn content

// The scroll position nearest to `preferred` that shows all of [lo, hi] in `view` pixels, or at least its
// start.
int keep_in_view(int preferred, double lo, double hi, int view) {
    // The smallest scroll position that still shows the end of the content. With lo 50, hi 430,
    // view 400 and preferred 20, fit_end is 34 and start 46, so the result is 34. With hi 500,
    // fit_end is 104, the content cannot fit, and start wins with 46.
    const int fit_end = static_cast<int>(std::ceil(hi + kDrawnMargin)) - view;
    const int start = static_cast<int>(std::floor(lo - kDrawnMargin));
    return std::max(std::min(std::max(preferred, fit_end), start), 0);
}

}  // namespace

void CntlrContext::guard(const std::function<void()>& action) const {
    try {
        action();
    } catch (const InputError& error) {
        view->refresh_message_box("Warning!", qt(error.what()), "Warning");
    } catch (const std::exception& error) {
        view->refresh_message_box("Error!", qt(error.what()), "Warning");
    }
}

PlotOutcome CntlrContext::plot_guarded(const std::function<PlotOutcome()>& plot, const QString& failure) const {
    try {
        return plot();
    } catch (const InputError& error) {
        view->refresh_message_box("Warning!", qt(error.what()), "Warning");
    } catch (const std::exception& error) {
        view->refresh_message_box("Error!", failure + "\n" + qt(error.what()), "Warning");
    }
    // Reached only after one of the handlers above has reported a failure.
    return PlotOutcome::Failed;
}

void CntlrContext::on(QAction* action, std::function<void()> handler) const {
    // With `view` as context object the connection ends when the window is destroyed, so `view`
    // must be set before this call. The lambda keeps `this`, so the context must live as long as
    // the connection.
    QObject::connect(action, &QAction::triggered, view, [this, handler] { guard(handler); });
}

void CntlrContext::on(QAbstractButton* button, std::function<void()> handler) const {
    QObject::connect(button, &QAbstractButton::clicked, view, [this, handler] { guard(handler); });
}

void CntlrContext::_import_cooler_file() const {
    steps.check_cooler_file(view->read_file(library::COOL_TYPE).toStdString());
}

const std::string& CntlrContext::open_file() const {
    if (!state.file_path) throw InputError("No Cooler file is open: choose one with File > Import.");
    return *state.file_path;
}

namespace {

library::OpenedFile& opened(ViewState& state, const std::string& path) {
    // Another path replaces the stored file, so a reference returned earlier must not be kept
    // across a change of file.
    if (!state.opened_file || state.opened_file->path() != path) state.opened_file.emplace(path);
    return *state.opened_file;
}

}  // namespace

std::shared_ptr<const cooler::Cooler> CntlrContext::file_at(std::int64_t res) const {
    return opened(state, open_file()).at(std::to_string(res));
}

std::shared_ptr<const cooler::Cooler> CntlrContext::whole_genome_file() const {
    library::OpenedFile& file = opened(state, open_file());
    return file.at(file.whole_genome_res());
}

std::int64_t CntlrContext::chr_len(const std::string& chrom) const {
    const std::optional<std::int64_t> length =
        state.file_path ? library::get_file_chr_len(state.file_chroms, state.genome, chrom)
                        : library::get_chr_len(state.genome, chrom);
    // A chromosome with no known length counts as 0, and _filter_bin then cuts positions on it to
    // 0.
    return length.value_or(0);
}

std::string CntlrContext::_filter_bin(const QString& num, int chr_num) const {
    // A bound read as 1500 on a chromosome of length 1000 comes back as "1000". Any `chr_num`
    // other than 1 means chromosome 2.
    const std::optional<std::int64_t> value = read_bound(num);
    if (!value) return steps._empty_bound();
    return std::to_string(std::min(*value, chr_len(chr_num == 1 ? state.chr1 : state.chr2)));
}

double CntlrContext::_get_times(int time_type) const {
    static const std::pair<const char*, double> factors[] = {
        {"x1.2", 1.2}, {"x1.5", 1.5}, {"x2.5", 2.5}, {"x3", 3},    {"x5", 5},
        {"x8", 8},     {"x10", 10},   {"25%", 0.25}, {"50%", 0.5}, {"75%", 0.75}};
    // The move box is looked up by object name and may be absent; its text is then empty, matches
    // no entry and gives the neutral factor 1.
    const QComboBox* box =
        time_type == 0 ? view->zoom_times : view->findChild<QComboBox*>(QStringLiteral("move_times"));
    const QString text = box ? box->currentText() : QString();
    for (const auto& [name, factor] : factors) {
        if (text == name) return factor;
    }
    return 1;
}

void CntlrContext::show_in_area(QScrollArea* area, QWidget* figure, int horizontal, int vertical) const {
    // Taken out first because setWidget would delete the old figure on the spot.
    if (QWidget* previous = area->takeWidget()) previous->deleteLater();
    area->setWidget(figure);
    // The preferred scroll hides the white margins; it must not hide tick labels or the colour bar's numbers.
    if (const auto* canvas = qobject_cast<const plot::FigureCanvas*>(figure)) {
        const QRectF drawn = canvas->figure().tightBounds();
        // The viewport is measured, not the area, whose size includes frame and scroll bars.
        const QSize shown = area->viewport()->size();
        horizontal = keep_in_view(horizontal, drawn.left(), drawn.right(), shown.width());
        vertical = keep_in_view(vertical, drawn.top(), drawn.bottom(), shown.height());
    }
    // Set after setWidget, since the scroll bars' ranges depend on the figure they hold.
    area->horizontalScrollBar()->setValue(horizontal);
    area->verticalScrollBar()->setValue(vertical);
}

void CntlrContext::redraw() const {
    steps._plot();
    plot_heatmap2();
}

void CntlrContext::redraw_if_open() const {
    if (state.file_path) redraw();
}

void CntlrContext::replot_shown() const {
    // Unlike redraw(), this skips figure 1 while the model has no map for it.
    if (!model->heatmap1_is_empty()) steps._plot();
    plot_heatmap2();
}

void CntlrContext::plot_heatmap2() const {
    if (!model->heatmap2_is_empty()) steps._reconstruct();
}
