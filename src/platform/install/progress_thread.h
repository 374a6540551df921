#pragma once
// The ticking worker of the first-run installation: asks the GUI thread once a second, the first time
// at once, to refresh the download percentage.
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace install {

class ProgressThread : public QThread {
    Q_OBJECT
  public:
    using QThread::QThread;
    ~ProgressThread() override;

    // Ends the ticking without waiting out the current second, and waits for the thread.
    void stop();

  signals:
    void trigger(int value);

  protected:
    void run() override;

  private:
    QMutex mutex_;
    QWaitCondition wake_;
    bool stopping_ = false;
};

}  // namespace install
