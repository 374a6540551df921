/*
 * Runs a computation in a worker thread while a nested event loop keeps the interface responsive,
 * yet looks like a blocking call to its caller. Progress travels to the dialog as queued calls,
 * and an atomic flag carries Cancel the other way. The result or exception comes back in an
 * Outcome that is unpacked on the calling thread.
 */
#include "cntlrs/loop_call_runner.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <utility>

namespace loop_call {
namespace {

// Exceptions travel back by hand: QtConcurrent would wrap anything that is not a QException.
struct Outcome {
    // Both members stay empty when the work stopped by throwing Cancelled.
    std::optional<Result> result;
    std::exception_ptr error;
};

}  // namespace

std::optional<Result> run_cancellable(QWidget* parent, const QString& label,
                                      const std::function<Result(const crestova_api::Progress&)>& work) {
    // A range of 0 to 0 shows a busy bar until the first report supplies a total.
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("Call loop"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    // With auto close and auto reset on, reaching the maximum would hide the dialog while later
    // steps of the work still run.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    std::atomic<bool> cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });

    const crestova_api::Progress progress = [&dialog, &cancelled](std::size_t done, std::size_t total) {
        // Queued to the dialog's thread; dropped if the dialog is already gone.
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, done, total] {
                dialog.setMaximum(static_cast<int>(total));
                dialog.setValue(static_cast<int>(done));
            },
            Qt::QueuedConnection);
        return !cancelled.load();
    };
    QFutureWatcher<Outcome> watcher;
    QEventLoop waiting;
    QObject::connect(&watcher, &QFutureWatcher<Outcome>::finished, &waiting, &QEventLoop::quit);
    // The callables are captured by reference, so this function must not return before the worker
    // has finished.
    watcher.setFuture(QtConcurrent::run([&work, &progress] {
        Outcome outcome;
        try {
            outcome.result = work(progress);
        } catch (const crestova_api::Cancelled&) {
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
    dialog.show();
    // Only the finished signal ends this loop, so it is skipped when the work is already done.
    if (!watcher.isFinished()) waiting.exec();
    // result() blocks until the outcome exists, so a wait that ended early still does not leave
    // the worker running on destroyed locals.
    Outcome outcome = watcher.result();
    if (outcome.error) std::rethrow_exception(outcome.error);
    // A cancel during the last steps, which no longer ask, still discards the result.
    if (cancelled) return std::nullopt;
    return std::move(outcome.result);
}

std::optional<Result> run_loop_call(QWidget* parent, const Request& request) {
    return run_cancellable(
        parent, QStringLiteral("Calling loops on the reconstructed map..."),
        [&request](const crestova_api::Progress& progress) { return call_loops(request, progress); });
}

}  // namespace loop_call
