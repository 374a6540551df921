#pragma once
// What the SV call and the genome scan share: work on a worker thread under a progress window whose Cancel
// stops it at its next check, and an outcome (or the reason it failed) handed back on the interface thread.
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "utilities/corvex_api.h"

class QProgressDialog;
class QWidget;

// Value: what the work returns when it ends well.
template <class Value>
struct BackgroundOutcome {
    std::optional<Value> value;  // none after a failure or a cancel
    std::string error;
    bool cancelled = false;
    bool model_fault = false;  // the failure was a missing or unreadable SV network
};

class BackgroundRunner : public QObject {
    Q_OBJECT
  public:
    bool running() const { return running_; }
    QProgressDialog* progress() const { return progress_; }

  signals:
    // Emitted on the interface thread after the outcome has been handed over.
    void finished();

  protected:
    // The progress window, named `name` and titled `title`, is a child of `parent`.
    BackgroundRunner(QWidget* parent, const QString& name, const QString& title);
    // Work still running when the window goes is told to stop; its outcome is dropped with the watcher.
    ~BackgroundRunner() override;

    // Shows the progress window, busy, with `label`.
    void begin(const QString& label);
    // Runs `work` on a worker thread; `done` gets its value, or its cancel or failure, on the interface
    // thread.
    template <class Value>
    void run(std::function<Value()> work, std::function<void(const BackgroundOutcome<Value>&)> done) {
        auto* watcher = new QFutureWatcher<BackgroundOutcome<Value>>(this);
        connect(watcher, &QFutureWatcher<BackgroundOutcome<Value>>::finished, this, [this, watcher, done] {
            const BackgroundOutcome<Value> outcome = watcher->result();
            watcher->deleteLater();
            end();
            done(outcome);
            emit finished();
        });
        watcher->setFuture(QtConcurrent::run([work]() -> BackgroundOutcome<Value> {
            try {
                return {work(), "", false, false};
            } catch (const corvex_api::Cancelled&) {
                return {std::nullopt, "", true, false};
            } catch (const corvex_api::NoNetwork& error) {
                return {std::nullopt, error.what(), false, true};
            } catch (const std::exception& error) {
                return {std::nullopt, error.what(), false, false};
            }
        }));
    }

    QProgressDialog* progress_;
    std::shared_ptr<std::atomic<bool>> cancel_;

  private:
    void end();
    bool running_ = false;
};
