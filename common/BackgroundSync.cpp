/*
 * request() sets a flag under the mutex, starts the thread on first use and wakes it. run()
 * flushes once for each time it finds the flag set, keeping the first error. finish() stops and
 * joins the thread before reading that error.
 */
#include "common/BackgroundSync.h"

#include <cerrno>
#include <unistd.h>

namespace rv {

int BackgroundSync::DataSync(int fd)
{
    return fdatasync(fd);
}

void BackgroundSync::request()
{
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    if (!thread_.joinable())
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    wanted_.notify_one();
}

int BackgroundSync::finish()
{
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    return error_;
}

void BackgroundSync::run(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    // Once a stop is requested, the wait returns the predicate, so a request still pending gets
    // one last flush before the loop ends.
    while (wanted_.wait(lock, stop, [this] { return requested_; })) {
        requested_ = false;
        lock.unlock();
        const int error = flush_(fd_) == 0 ? 0 : errno;
        lock.lock();
        if (error_ == 0)
            error_ = error;
    }
}

} // namespace rv
