/*
 * Keeps the progress window and the shared cancel flag in step with a run: begin() clears the flag
 * and shows the window, end() hides it again.
 */
#include "cntlrs/background_runner.h"

#include <QProgressDialog>

BackgroundRunner::BackgroundRunner(QWidget* parent, const QString& name, const QString& title)
    : QObject(parent),
      progress_(new QProgressDialog(parent)),
      cancel_(std::make_shared<std::atomic<bool>>(false)) {
    progress_->setObjectName(name);
    progress_->setWindowTitle(title);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    // A new QProgressDialog starts a timer that would show it unasked; reset() stops it.
    progress_->reset();
    connect(progress_, &QProgressDialog::canceled, this, [cancel = cancel_] { *cancel = true; });
}

BackgroundRunner::~BackgroundRunner() { *cancel_ = true; }

void BackgroundRunner::begin(const QString& label) {
    running_ = true;
    *cancel_ = false;
    progress_->setLabelText(label);
    // An empty range turns the bar into a busy indicator.
    progress_->setRange(0, 0);
    progress_->setValue(0);
    progress_->show();
}

void BackgroundRunner::end() {
    running_ = false;
    progress_->reset();
    progress_->hide();
}
