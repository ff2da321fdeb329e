// The calling thread of a run on several threads, while it waits for a
// slow scene: it lets its caller breathe, without the pipeline's lock, so
// that a window stays alive and the workers go on meanwhile.
#include "make/ScenePipeline.h"
#include "tests/support/QZFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rv {
namespace {

// Waits until `done`, for five seconds at most; whether it came.
template <class Done>
bool WaitUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(ScenePipeline, BreathesUnlockedWhileItWaitsForASlowScene)
{
    const TQZHeader h = test::MakeHeader(0, 10, 0, 3);
    std::atomic<int> breaths = 0;
    std::atomic<bool> thirdTaken = false;
    bool thirdTakenDuringABreath = false;
    SceneStages stages;
    stages.take = [&](int k, SceneText&, std::span<TAtomRecord>, RegionSizes&) {
        if (k == 3)
            thirdTaken = true;
        return true;
    };
    // Scene 1 takes three breaths; scene 2 ends during the first, and its
    // worker then takes scene 3, which needs the pipeline's lock.
    stages.parse = [&](int k, SceneText&, std::span<TAtomRecord>) {
        WaitUntil([&] { return breaths >= (k == 1 ? 3 : k == 2 ? 1 : 0); });
    };
    stages.bond = [](int, std::span<TAtomRecord>, std::span<TBondRecord>, const RegionSizes&, CellListBondSearch&) {
        return SceneBonds{};
    };
    stages.pack = [](int, std::span<const TAtomRecord>, std::span<const TBondRecord>, PackedScene&) { return true; };
    stages.overflowed = [](int, std::int64_t) {};
    stages.waiting = [&] {
        if (++breaths == 1)
            thirdTakenDuringABreath = WaitUntil([&] { return thirdTaken.load(); });
    };
    ScenePipeline pipeline(2, 3, h, QZWidth::QZ32, MoleculeGroups{0, 0, 10}, std::move(stages));
    ASSERT_TRUE(pipeline.onThreads());
    for (int k = 1; k <= 3; ++k)
        pipeline.makeScene(k);
    EXPECT_GE(breaths, 3);
    EXPECT_TRUE(thirdTakenDuringABreath);
}

} // namespace
} // namespace rv
