#pragma once
// Runs the SV caller off the interface thread, with a progress window (windows scored out of all) whose
// Cancel stops the call before it writes anything.
#include <functional>
#include <string>

#include "cntlrs/background_runner.h"
#include "utilities/corvex_api.h"

class SvCallRunner : public BackgroundRunner {
    Q_OBJECT
  public:
    using Request = corvex_api::SvCallRequest;
    using Outcome = BackgroundOutcome<std::string>;  // the caller's report

    // The progress window is a child of `parent`.
    explicit SvCallRunner(QWidget* parent);

    // Loads the networks here, on the interface thread, then runs the call on a worker; `done` runs on the
    // interface thread when it ends.
    void start(const Request& request, std::function<void(const Outcome&)> done);
};
