/*
 * Brings files into a window from the menus, from a drop or from a given path, and sets the state,
 * the boxes and the model to match. Opening a matrix file runs in two halves: everything is first
 * read into locals, and only then are the state replaced, the model emptied, the boxes filled and
 * the figure plotted. Tracks and loops go straight into the model, so they can be loaded first;
 * with no matrix file open, the import of one follows at once. The chromosome helpers compare the
 * current view with what the open file holds.
 */
#include "cntlrs/file_control.h"

#include <QAction>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "cntlrs/assembly_control.h"
#include "cntlrs/cntlr_context.h"
#include "cntlrs/event_hook.h"
#include "cntlrs/loop_list.h"
#include "cntlrs/number_text.h"
#include "cntlrs/resolution_control.h"
#include "models/abs_model.h"
#include "platform/cooler/cooler.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

namespace {

// The first dropped file when it is a contact-matrix file of either kind, as the import dialog offers them.
std::optional<QString> dropped_cooler_file(const QMimeData& data) {
    // Only the first of several dropped files counts. A URL that is not a local file gives an
    // empty path, which has no suffix and is refused below.
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // Lower case lets "Sample.MCOOL" through, while "a.cool.gz" has the suffix "gz" and is
    // refused.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "cool" && suffix != "mcool") return std::nullopt;
    return path;
}

}  // namespace

void FileControl::connect() {
    AbsView* v = _ctx.view;
    _ctx.on(v->imp_cl_action, [this] { _ctx._import_cooler_file(); });
    _ctx.on(v->imp_bw_action, [this] { _import_bw_file(); });
    _ctx.on(v->add_track, [this] { _import_bw_file(); });
    _ctx.on(v->imp_lp_action, [this] { _import_loop_file(); });
    // Drops land on the scroll area's viewport; it must accept them for the drag to be offered at all.
    QWidget* drop_area = v->fig1_canvas->viewport();
    drop_area->setAcceptDrops(true);
    new EventHook(drop_area, [this](QEvent* event) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                return _drag_event(event);
            case QEvent::Drop:
                return _drop_event(static_cast<QDropEvent*>(event));
            default:
                return false;
        }
    });
}

void FileControl::open(const std::string& path) {
    if (path.empty()) return;
    _ctx.guard([&] {
        ViewState& s = _ctx.state;
        AbsView* v = _ctx.view;
        // Read the file before anything changes, so that a file that cannot be read leaves all as it was.
        library::OpenedFile file(path);
        const std::vector<std::string> resolutions = file.resolutions();
        // The current resolution is kept when the new file offers it; otherwise the last one
        // listed is taken.
        const std::string res =
            offers_resolution(resolutions, s.res) ? std::to_string(s.res) : resolutions.back();
        const std::shared_ptr<const cooler::Cooler> clr = file.check_res(res);
        // Without a cooler at this resolution the chromosome list stays empty and the opening goes
        // on.
        library::FileChroms chroms = clr ? library::get_file_chroms(*clr) : library::FileChroms{};
        _assembly._take_assembly_of(path, chroms);
        s.file_path = path;
        s.opened_file = std::move(file);
        // Copied before the next line moves chroms away; in the other order this would read a
        // moved-from list.
        s.file_chromosomes = sv_list_file::ChromSizes(chroms.begin(), chroms.end());
        s.file_chroms = std::move(chroms);
        // Nothing fetched from the previous file may be drawn again under the new one's name.
        _ctx.model->clear();
        s.resolutions = resolutions;
        v->ref_action->setEnabled(true);
        _resolution._set_res_box(resolutions);
        _ctx.steps._file_opened();
        for (QAction* action : {v->imp_bw_action, v->imp_lp_action, v->save_action}) action->setEnabled(true);
        // The model must know the genome before the plot below draws with it.
        _ctx.model->set_genome(s.genome);
        _ctx.steps._plot();
    });
}

// Changes only the boxes: chr1 and chr2 in the state are not written here, so on false the caller
// still has to deal with the name that is not listed.
bool FileControl::_fill_chrom_boxes(bool whole_genome_first) const {
    const ViewState& s = _ctx.state;
    QStringList names;
    if (whole_genome_first) names << "ALL";
    for (const std::string& name : library::get_listed_chroms(s.genome, s.file_chroms)) names << qt(name);
    bool both_listed = true;
    for (auto [box, chosen] :
         {std::pair{_ctx.view->chr1_box, s.chr1}, std::pair{_ctx.view->chr2_box, s.chr2}}) {
        box->clear();
        box->addItems(names);
        const int index = box->findText(qt(chosen));
        // findText gives -1 for a name that is not listed, which would leave the box without a
        // selection. If "chrY" is missing, the first entry is selected and the result becomes
        // false.
        box->setCurrentIndex(std::max(index, 0));
        both_listed = both_listed && index >= 0;
    }
    return both_listed;
}

bool FileControl::_chr_y_missing(const std::string& fallback) const {
    ViewState& s = _ctx.state;
    // One chromosome of the pair being chrY is enough to get past this check.
    if ((s.chr1 != "chrY" && s.chr2 != "chrY") || s.file_chromosomes.contains("chrY")) return false;
    _ctx.view->refresh_message_box("Warning!", "Chromosome Y not found!", "Warning");
    // Both sides change even when only one was chrY. The boxes go to their first entry, so the
    // fallback has to be that entry for state and boxes to agree.
    s.chr1 = s.chr2 = fallback;
    _ctx.view->chr1_box->setCurrentIndex(0);
    _ctx.view->chr2_box->setCurrentIndex(0);
    return true;
}

void FileControl::_tell_skipped(const std::vector<Omission>& skipped) {
    // No notice comes back when there is nothing new to tell, and then no box is shown.
    if (const auto notice = _skipped_notice.take(_ctx.state.file_path.value_or(""), skipped))
        _ctx.view->refresh_message_box("Warning!", *notice, "Warning");
}

void FileControl::_import_bw_file() {
    const QString path = _ctx.view->read_file(library::BW_TYPE);
    if (path.isEmpty()) return;
    _ctx.model->add_track(path.toStdString());
    _ctx.view->add_track_file_name(path.section('/', -1));
    // The track is already in the model, so it is there when the import started here draws its
    // figure.
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    _ctx.redraw();
}

void FileControl::_import_loop_file() {
    const QString path = _ctx.view->read_file(library::LOOP_TYPE);
    if (path.isEmpty()) return;
    _ctx.view->remove_lp_action->setEnabled(true);
    // A new loop list replaces the earlier one instead of adding to it.
    _ctx.model->remove_all_loops();
    if (!_read_loops(path.toStdString())) {
        _ctx.view->refresh_message_box("Error!", "Illegal loop file format!", "Warning");
        return;
    }
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    _ctx.redraw();
}

bool FileControl::_read_loops(const std::string& path) const {
    try {
        std::ifstream file(path);
        // A stream that fails to open does not throw by default, so this case needs its own test;
        // exceptions from a line are turned into false below.
        if (!file) return false;
        for (std::string line; std::getline(file, line);) {
            const LoopLine loop = parse_loop_line(line);
            // The size passed on is the width of the first anchor: 10000 to 15000 gives 5000. The
            // end of the second anchor is not used.
            _ctx.model->add_loop(static_cast<double>(loop.start1), static_cast<double>(loop.start2),
                                 loop.chr1, loop.chr2, loop.end1 - loop.start1);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool FileControl::_drag_event(QEvent* event) {
    // The cast holds for both event types sent here, because QDragEnterEvent derives from
    // QDragMoveEvent.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // Refusing anything else shows the user at once that it cannot be dropped here.
    if (dropped_cooler_file(*drag->mimeData())) {
        drag->acceptProposedAction();
    } else {
        drag->ignore();
    }
    // Consumed in both cases, since the viewport's own handling could otherwise change the answer
    // just given.
    return true;
}

bool FileControl::_drop_event(QDropEvent* event) {
    const std::optional<QString> path = dropped_cooler_file(*event->mimeData());
    // Not consumed, so the drop goes on to the widget's usual handling.
    if (!path) return false;
    event->acceptProposedAction();
    _ctx.steps.check_cooler_file(path->toStdString());
    return true;
}
