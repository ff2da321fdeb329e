// Frames must be evenly spaced to be QZ scenes: by their times where they
// carry times (decimal, so close is on), else by their steps (exactly).
#include "common/Errors.h"
#include "import/FrameSpacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv::test {
namespace {

enum class Carries { Steps, Times, Nothing };

// The message of the refusal, or "" when the frames pass.
std::string Check(Carries carries, const std::vector<double>& values, bool renumber = false)
{
    FrameSpacing spacing("run.dump", renumber);
    try {
        for (std::size_t k = 0; k < values.size(); ++k) {
            Frame frame;
            if (carries == Carries::Steps)
                frame.step = values[k];
            else if (carries == Carries::Times)
                frame.time = values[k];
            spacing.take(static_cast<int>(k) + 1, frame);
        }
    } catch (const Refusal& e) {
        return e.what();
    }
    return "";
}

TEST(FrameSpacing, UnevenFramesAreRefusedWithTheFrameAndWhereItIs)
{
    const struct {
        Carries carries;
        std::vector<double> values;
        const char* says;  // "" passes
    } cases[] = {
        {Carries::Steps, {0, 20, 40, 60}, ""},
        // A simulation sums its time step by step: 0.08 x 3 is 0.24000000000000002.
        {Carries::Times, {0, 0.08, 0.16, 0.24000000000000002}, ""},
        {Carries::Nothing, {0, 0, 0}, ""},
        {Carries::Steps, {0, 20, 40, 80}, "\"run.dump\": frame 4 is at step 80, but frame 1 at step 0 and frames 20 "
                                          "steps apart put it at step 60; a QZ file holds evenly spaced scenes."},
        {Carries::Steps, {0, 20, 40, 0}, "frame 4 is at step 0"},
        {Carries::Times, {1, 1.5, 2.001}, "frame 3 is at time 2.001, but frame 1 at time 1 and frames 0.5 time "
                                          "units apart put it at time 2;"},
        {Carries::Steps, {10, 10}, "frame 2 is at step 10, not after frame 1 at step 10"},
        {Carries::Steps, {10, 5}, "give --renumber to make frame k scene k at Time0 + (k - 1) x Dt whatever its step."},
    };
    for (const auto& c : cases) {
        const std::string said = Check(c.carries, c.values);
        if (*c.says == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    EXPECT_EQ(Check(Carries::Steps, {0, 20, 40, 0}, true), "");
}

} // namespace
} // namespace rv::test
