// Work split in parts: every part runs once, part 0 on the calling thread
// and each other on a thread of its own, and an exception of a part reaches
// the caller only once every part has ended.
#include "bonds/OnThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rv {
namespace {

TEST(RunOnThreads, RunsEveryPartOnceAndThrowsTheFirstErrorAfterAllEnded)
{
    struct Case {
        int parts;
        std::set<int> failing;
    };
    const Case cases[] = {{1, {}}, {1, {0}}, {3, {}}, {3, {2}}, {3, {1, 2}}, {4, {0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, " << c.failing.size() << " failing");
        std::vector<std::atomic<int>> ended(static_cast<std::size_t>(c.parts));
        std::vector<std::thread::id> threads(static_cast<std::size_t>(c.parts));
        std::string error;
        try {
            RunOnThreads(c.parts, [&](int part) {
                threads[static_cast<std::size_t>(part)] = std::this_thread::get_id();
                if (c.failing.contains(part))
                    throw std::runtime_error("part " + std::to_string(part));
                // Slower than the failing parts, so that an early rethrow would show.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++ended[static_cast<std::size_t>(part)];
            });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.failing.empty() ? "" : "part " + std::to_string(*c.failing.begin()));
        for (int part = 0; part < c.parts; ++part)
            EXPECT_EQ(ended[static_cast<std::size_t>(part)], c.failing.contains(part) ? 0 : 1) << "part " << part;
        EXPECT_EQ(threads[0], std::this_thread::get_id());
        EXPECT_EQ(std::set(threads.begin(), threads.end()).size(), threads.size()) << "a thread each";
    }
}

} // namespace
} // namespace rv
