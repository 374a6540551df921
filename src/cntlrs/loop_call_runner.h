#pragma once
// Runs a long computation off the interface thread behind a progress dialog with Cancel, keeping the window
// painted while it waits.
#include <QString>
#include <functional>
#include <optional>

#include "cntlrs/loop_call.h"

class QWidget;

namespace loop_call {

// The work gets a progress callback to call often; once the user has cancelled, the callback answers false
// and the work is expected to throw crestova_api::Cancelled. Returns nothing when cancelled; rethrows on the
// interface thread whatever else the work threw.
std::optional<Result> run_cancellable(QWidget* parent, const QString& label,
                                      const std::function<Result(const crestova_api::Progress&)>& work);

// call_loops behind the progress dialog.
std::optional<Result> run_loop_call(QWidget* parent, const Request& request);

}  // namespace loop_call
