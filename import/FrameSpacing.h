#pragma once
// A QZ file's scenes are evenly spaced in time (Time0, Dt): the frames of a
// trajectory must be so too. A missing frame, or a second run that starts
// again at step 0, breaks the spacing and is refused, unless the user has
// the frames numbered anew (scene k at Time0 + (k - 1) x Dt).
#include "import/Trajectory.h"

#include <optional>
#include <string>

namespace rv {

class FrameSpacing {
public:
    FrameSpacing(std::string path, bool renumber) : path_(std::move(path)), renumber_(renumber) {}

    // Frame `number` (from 1, in order): its time, or else its step, is
    // where the first two frames' spacing puts it. Throws Refusal naming the
    // frame and where it is. Frames that carry neither are evenly spaced.
    void take(int number, const Frame& frame);

private:
    struct Clock {
        double value;
        const char* unit;  // "step" or "time"
    };
    static std::optional<Clock> clockOf(const Frame& frame);

    std::string path_;
    bool renumber_;
    std::optional<Clock> first_;
    double spacing_ = 0;
};

} // namespace rv
