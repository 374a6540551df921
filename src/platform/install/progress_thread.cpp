/*
 * Emits a tick, then sleeps on a condition variable, until stop() sets the flag that both threads
 * touch only under the mutex.
 */
#include "platform/install/progress_thread.h"

#include <QMutexLocker>

namespace install {

namespace {
constexpr unsigned long kTickMs = 1000;
}

ProgressThread::~ProgressThread() { stop(); }

void ProgressThread::stop() {
    {
        const QMutexLocker lock(&mutex_);
        stopping_ = true;
        wake_.wakeAll();
    }
    wait();
}

void ProgressThread::run() {
    QMutexLocker lock(&mutex_);
    while (!stopping_) {
        emit trigger(0);
        // The wait releases the mutex, so stop() can get in and cut the sleep short.
        wake_.wait(&mutex_, kTickMs);
    }
}

}  // namespace install
