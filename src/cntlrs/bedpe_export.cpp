/*
 * Converts a tab-separated loop list to BEDPE text and saves it where the user chooses.
 * export_loop_list reads the whole list, loop_bedpe_text cuts it into lines and loop_line checks
 * and rewrites each non-empty one; only then does save_bedpe ask for a path. A single bad line
 * therefore ends the export before the dialog opens.
 */
#include "cntlrs/bedpe_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <optional>
#include <vector>

#include "cntlrs/loop_call.h"
#include "cntlrs/region_input.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"
#include "views/modal_seam.h"
#include "views/svr_view.h"

namespace bedpe_export {
namespace {

constexpr std::size_t kLoopFields = 8;

// The fields are views into `line` and must not outlive its text. Empty fields are kept: n tabs
// give n + 1 fields, and an empty line gives one.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The loop's BEDPE line, or why the list line is not a loop.
std::string loop_line(std::string_view line, std::size_t number, std::size_t loop) {
    const std::vector<std::string_view> fields = split_tabs(line);
    const std::string where = "Line " + std::to_string(number) + " of the loop list ";
    // Checked first, because the indexing below relies on all eight fields being there.
    if (fields.size() != kLoopFields) {
        throw BadLoopLine(where + "has " + std::to_string(fields.size()) + " fields instead of 8.");
    }
    // Fields 0 and 3 are left out: they hold the chromosome names, which are copied unchecked.
    for (std::size_t k : {1, 2, 4, 5, 6, 7}) {
        if (!parse_whole_number(std::string(fields[k]), true)) {
            throw BadLoopLine(where + "has \"" + std::string(fields[k]) + "\" where a whole number belongs.");
        }
    }
    std::string out;
    // Gives twelve columns. As loop 3, the fields chr1, 100, 200, chr1, 500, 600, 400, 1 become
    // chr1, 100, 200, chr1, 500, 600, loop3, three dots, 400, 1.
    for (std::size_t k = 0; k < 6; ++k) out.append(fields[k]).append("\t");
    out += "loop" + std::to_string(loop) + "\t.\t.\t.\t";
    out.append(fields[6]).append("\t").append(fields[7]).append("\n");
    return out;
}

}  // namespace

std::string loop_bedpe_text(std::string_view loop_list) {
    std::string text;
    std::size_t number = 0, loops = 0, start = 0;
    while (start < loop_list.size()) {
        std::size_t end = loop_list.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string_view::npos) end = loop_list.size();
        std::string_view line = loop_list.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (!line.empty()) text += loop_line(line, number, ++loops);
        start = end + 1;
    }
    return text;
}

bool save_bedpe(AbsView& view, const QString& suggested, const std::string& text) {
    const QString start = QDir(QString::fromStdString(library::HOME_DIR())).filePath(suggested);
    QString path = ModalSeam::current().file({&view, "Export", start, "BEDPE Files (*.bedpe)", true});
    if (path.isEmpty()) return false;
    // "calls" becomes "calls.bedpe"; a name with a suffix of its own, such as "calls.txt", is
    // kept.
    if (QFileInfo(path).suffix().isEmpty()) path += ".bedpe";
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the target. The
    // chain stops at the first failure, so a short write is never committed.
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
        file.commit();
    if (!written) {
        view.refresh_message_box(
            "Error!", "The BEDPE file " + path + " cannot be written: " + file.errorString(), "Warning");
    }
    return written;
}

void export_loop_list(SvrView& view) {
    const QString path =
        QString::fromStdString(loop_call::output_path(view.cl_output_name->text().toStdString()));
    QFile file(path);
    if (!file.exists()) {
        view.refresh_message_box("Warning!", "There is no loop list " + path + " yet: call loops first.",
                                 "Warning");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        view.refresh_message_box("Error!", "The loop list " + path + " cannot be read: " + file.errorString(),
                                 "Warning");
        return;
    }
    const QByteArray list = file.readAll();
    std::string text;
    try {
        // The view points into `list`, which has to stay alive during the conversion.
        text = loop_bedpe_text(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
    } catch (const BadLoopLine& error) {
        view.refresh_message_box("Error!", path + ": " + QString::fromStdString(error.what()), "Warning");
        return;
    }
    save_bedpe(view, QFileInfo(path).completeBaseName() + ".bedpe", text);
}

}  // namespace bedpe_export
