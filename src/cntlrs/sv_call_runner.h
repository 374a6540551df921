#pragma once
// Runs the SV caller off the interface thread, with a progress window (windows scored out of all) whose
// Cancel stops the call before it writes anything.
#include <cstdint>
#include <functional>
#include <string>

#include "cntlrs/background_runner.h"

class SvCallRunner : public BackgroundRunner {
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
    using Outcome = BackgroundOutcome<std::string>;  // the caller's report

    // The progress window is a child of `parent`.
    explicit SvCallRunner(QWidget* parent);

    // Loads the networks here, on the interface thread, then runs the call on a worker; `done` runs on the
    // interface thread when it ends.
    void start(const Request& request, std::function<void(const Outcome&)> done);
};
