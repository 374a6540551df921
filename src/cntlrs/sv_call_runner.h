#pragma once
// Runs the SV caller off the interface thread, with a progress window (windows scored out of all) whose
// Cancel stops the call before it writes anything.
#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

class SvCallRunner : public QObject {
    Q_OBJECT
public:
    struct Request {
        std::string cool_uri;
        std::string chr1;
        std::int64_t start1;
        std::int64_t end1;
        std::string chr2;
        std::int64_t start2;
        std::int64_t end2;
        std::string bal_type;
        double cutoff;
        std::string output;
    };
    struct Outcome {
        std::optional<std::string> report;  // the caller's text; none after a failure or a cancel
        std::string error;
        bool cancelled = false;
        bool model_fault = false;  // the failure was a missing or unreadable SV network
    };

    // The progress window is a child of `parent`.
    explicit SvCallRunner(QWidget* parent);
    ~SvCallRunner() override;

    // Loads the networks here, on the interface thread, then runs the call on a worker; `done` runs on the
    // interface thread when it ends.
    void start(const Request& request, std::function<void(const Outcome&)> done);
    bool running() const { return running_; }
    QProgressDialog* progress() const { return progress_; }

signals:
    // Emitted on the interface thread after `done` has run.
    void finished();

private:
    QProgressDialog* progress_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool running_ = false;
};
