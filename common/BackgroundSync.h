#pragma once
// Flushes a file's written data to the disk on a thread of its own, when
// asked. A long output asks every so often, so that its final sync waits
// for the last part alone instead of for everything at the end.
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace rv {

class BackgroundSync {
public:
    // How a flush is made: fdatasync, or what a test puts in its place.
    using Flush = int (*)(int fd);

    // `fd` stays open until finish() has returned.
    explicit BackgroundSync(int fd, Flush flush = DataSync) : fd_(fd), flush_(flush) {}
    ~BackgroundSync() { finish(); }
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Asks for a flush of everything written so far; returns at once. A
    // request made while a flush runs is served by one more flush.
    void request();
    // Waits until the flushes asked for are done, ends the thread, and gives
    // the system's error number of the first flush that failed, or 0. A
    // failure must be reported by the caller: once a flush has seen it, a
    // later sync of the same file may no longer.
    int finish();

private:
    static int DataSync(int fd);
    void run(std::stop_token stop);

    int fd_;
    Flush flush_;
    std::mutex mutex_;
    std::condition_variable_any wanted_;
    bool requested_ = false;
    int error_ = 0;
    std::jthread thread_;  // started with the first request
};

} // namespace rv
