#include "import/FrameSpacing.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <cmath>

namespace rv {
namespace {

// Times are written in decimal and summed by the simulation step by step:
// a frame this close to its place (relative to the spacing) is on it.
constexpr double TimeTolerance = 1e-6;

} // namespace

// The file's own time where it gives one, else the step (exact: an integer).
std::optional<FrameSpacing::Clock> FrameSpacing::clockOf(const Frame& frame)
{
    if (frame.time)
        return Clock{*frame.time, "time"};
    if (frame.step)
        return Clock{*frame.step, "step"};
    return std::nullopt;
}

void FrameSpacing::take(int number, const Frame& frame)
{
    const std::optional<Clock> clock = clockOf(frame);
    if (renumber_ || !clock)
        return;
    if (number == 1) {
        first_ = clock;
        return;
    }
    if (!first_)
        return;
    const auto tail = fmt::format("a QZ file holds evenly spaced scenes. Cut the file where the spacing changes, or "
                                  "give --renumber to make frame k scene k at Time0 + (k - 1) x Dt whatever its {}.",
                                  clock->unit);
    if (number == 2) {
        spacing_ = clock->value - first_->value;
        if (!(spacing_ > 0))
            throw Refusal(fmt::format("{}: frame 2 is at {} {}, not after frame 1 at {} {}; {}", QuotedPath(path_),
                                      clock->unit, clock->value, first_->unit, first_->value, tail));
        return;
    }
    const double expected = first_->value + (number - 1) * spacing_;
    const bool steps = std::string_view(clock->unit) == "step";
    if (std::fabs(clock->value - expected) > (steps ? 0 : TimeTolerance * spacing_))
        throw Refusal(fmt::format("{}: frame {} is at {} {}, but frame 1 at {} {} and frames {} {} apart put it at "
                                  "{} {}; {}", QuotedPath(path_), number, clock->unit, clock->value, first_->unit,
                                  first_->value, spacing_, steps ? "steps" : "time units", clock->unit, expected,
                                  tail));
}

} // namespace rv
