#pragma once
// Work split in parts, one a thread.
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace rv {

// Runs work(0) ... work(parts - 1), each on a thread of its own but part 0,
// which runs on the calling thread, and returns when all are done. An
// exception a part throws is thrown again here once all have ended (the
// first part's, where several threw).
template <class Work>
void RunOnThreads(int parts, Work&& work)
{
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(std::max(parts, 1)));
    const auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            errors[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (int part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
        run(0);
    }
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

} // namespace rv
