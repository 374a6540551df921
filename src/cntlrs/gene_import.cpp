/*
 * Replaces the gene database and the list of gene names with the content of a GTF file the user
 * picks. The work runs in a worker thread while a local event loop keeps the progress dialog
 * alive, and the calling function waits for the result. The two threads share the cancel flag and
 * the dialog, which the worker reaches only through queued calls, apart from the probe it hands
 * the pointer to. The result says whether the import was written, cancelled, stopped by bad lines
 * or failed, and only a written one refreshes the model and the callers' gene boxes.
 */
#include "cntlrs/gene_import.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/gtf_import.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

namespace gene_import {
namespace {

// Empty unless set, and then skipped. The worker calls it without a lock, so it has to be set
// before an import starts.
std::function<void(QProgressDialog*)>& progress_probe() {
    static std::function<void(QProgressDialog*)> probe;
    return probe;
}

constexpr int kProgressSteps = 1000;

// Written and cancelled exclude each other. With neither set, a bad line count in read explains
// the stop, and otherwise failure holds the text.
struct Outcome {
    std::optional<annotation::GtfReadResult> read;
    bool written = false;
    bool cancelled = false;
    QString failure;
};

// Written under a temporary name first and renamed only once the database is in place, so that the names on
// offer and the database never disagree.
std::filesystem::path write_gene_names(const annotation::AnnotationSet& set, const std::string& list_path) {
    std::vector<std::string> names;
    for (const annotation::GeneRecord& gene : set.genes()) {
        // Genes without a name cannot be offered for choice and are left out of the list.
        if (!gene.gene_name.empty()) names.push_back(gene.gene_name);
    }
    // unique removes only neighbours that are equal, so sorting comes first: TP53, MYC, TP53 ends
    // as MYC, TP53. The lookups by binary search need this order as well.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Placed beside the final file, so that the later rename stays within one folder.
    const std::filesystem::path partial = list_path + ".partial";
    std::filesystem::create_directories(partial.parent_path());
    std::ofstream out(partial, std::ios::binary);
    for (const std::string& name : names) out << name << '\n';
    // Closing flushes the buffer, so that a write that fails only then is still caught by the test
    // below.
    out.close();
    if (!out) throw std::runtime_error("Cannot write the gene list " + partial.string() + ".");
    return partial;
}

// Runs in the worker: reads the whole file, and writes the database only when no line was bad.
Outcome run_import(const std::filesystem::path& source, const annotation::GeneDatabase& target,
                   const std::string& list_path, QProgressDialog* dialog, const std::atomic<bool>& cancel) {
    Outcome outcome;
    std::error_code unknown_size;
    // At least 1, so an empty file causes no division by zero. If the size cannot be read,
    // file_size returns the largest value and the bar stays at 0.
    const std::uintmax_t size = std::max<std::uintmax_t>(std::filesystem::file_size(source, unknown_size), 1);
    annotation::GtfReadControl control;
    control.cancel = &cancel;
    control.on_progress = [&](std::uint64_t bytes) {
        // 50 of 200 bytes gives 250 of 1000 steps. The value stops at 999 because the database is
        // still to be written once reading ends.
        const int value =
            static_cast<int>(std::min<std::uintmax_t>(bytes * kProgressSteps / size, kProgressSteps - 1));
        // Widgets may be touched only in their own thread, so the call is queued to the dialog's.
        // The value is captured by copy because this function has moved on by the time it runs.
        QMetaObject::invokeMethod(
            dialog, [dialog, value] { dialog->setValue(value); }, Qt::QueuedConnection);
        if (progress_probe()) progress_probe()(dialog);
    };
    try {
        outcome.read = annotation::read_gtf_counting_bad_lines(source, control);
        // Returns before anything is written, and keeps the read result for the message about the
        // bad lines.
        if (outcome.read->bad_line_count > 0) return outcome;
        // The last point at which cancelling works: the flag is not looked at again, so the
        // writing below runs to its end.
        if (cancel.load()) throw annotation::ImportCancelled();
        const std::filesystem::path names = write_gene_names(outcome.read->set, list_path);
        annotation::write_gene_database(outcome.read->set, target.release(), target.species(),
                                        target.path().parent_path());
        std::filesystem::rename(names, list_path);
        outcome.written = true;
    } catch (const annotation::ImportCancelled&) {
        // Nothing needs removing: reading and the last check both come before the partial list is
        // written.
        outcome.cancelled = true;
    } catch (const std::exception& error) {
        std::error_code ignored;
        // The error code overload does not throw, so a failed removal cannot hide the error being
        // reported.
        std::filesystem::remove(list_path + ".partial", ignored);
        outcome.failure = qt(error.what());
    }
    return outcome;
}

QString bad_lines_message(const QString& file, const annotation::GtfReadResult& read) {
    QString text = QString("%1 has %2 bad line(s); the gene database was left as it was.")
                       .arg(file)
                       .arg(read.bad_line_count);
    for (const annotation::BadLine& bad : read.first_bad_lines) {
        text += QString("\nLine %1: %2.").arg(bad.line_number).arg(qt(bad.reason));
    }
    // Shows that more bad lines were counted than the reader kept details of.
    if (read.bad_line_count > read.first_bad_lines.size()) text += "\n…";
    return text;
}

}  // namespace

void set_progress_probe(std::function<void(QProgressDialog*)> probe) { progress_probe() = std::move(probe); }

void import_genes(AbsView& view, AbsModel& model, const std::function<void()>& genes_changed) {
    const QString path = view.read_file("GTF Files (*.gtf *.gtf.gz)");
    if (path.isEmpty()) return;
    // A copy, so the worker does not reach into the model while the window stays alive.
    const annotation::GeneDatabase target = *model.get_gene_database();
    if (target.path().empty()) {
        view.refresh_message_box("Error!", "The gene database has no home folder to be written to.",
                                 "Warning");
        return;
    }

    QProgressDialog dialog("Importing genes from " + QFileInfo(path).fileName() + "...", "Cancel", 0,
                           kProgressSteps, &view);
    dialog.setObjectName("gene_import_progress");
    dialog.setWindowTitle("Import Genes");
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    // Without this and the next setting the dialog would reset or hide itself at the maximum; it
    // is closed below once the worker has ended.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Atomic because the dialog's thread sets it while the worker reads it.
    std::atomic<bool> cancel = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });
    dialog.show();

    QFutureWatcher<Outcome> watcher;
    QEventLoop loop;
    // Connected before the future is set, so that even a very short import ends the loop.
    QObject::connect(&watcher, &QFutureWatcher<Outcome>::finished, &loop, &QEventLoop::quit);
    const std::filesystem::path source = path.toStdString();
    const std::string list = model.get_genome() + "_gene_list";
    const std::string list_path = library::imported_gene_list_path(list);
    watcher.setFuture(
        QtConcurrent::run([&] { return run_import(source, target, list_path, &dialog, cancel); }));
    loop.exec();
    const Outcome outcome = watcher.result();
    dialog.close();

    const QString file = QFileInfo(path).fileName();
    if (outcome.written) {
        // A fresh store, so that no connection to the replaced file is read again.
        model.set_genome(model.get_genome());
        library::read_gene_list(list);
        // Comes after the list was read again, so that the caller refills its box with the new
        // names.
        genes_changed();
        view.refresh_message_box("Done!",
                                 QString("Imported %1 genes and %2 exons from %3 for %4.")
                                     .arg(outcome.read->set.genes().size())
                                     .arg(outcome.read->set.exons().size())
                                     .arg(file, qt(model.get_genome())),
                                 "Message");
    } else if (outcome.cancelled) {
        view.refresh_message_box(
            "Warning!", "The gene import was cancelled; the gene database was left as it was.", "Warning");
    } else if (outcome.read && outcome.read->bad_line_count > 0) {
        view.refresh_message_box("Error!", bad_lines_message(file, *outcome.read), "Warning");
    } else {
        view.refresh_message_box("Error!", outcome.failure + "\nThe gene database was left as it was.",
                                 "Warning");
    }
}

}  // namespace gene_import
