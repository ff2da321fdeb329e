#include "viewer/core/LiveTrajectory.h"

#include "common/PrintableText.h"
#include "common/WritingMark.h"

#include <fmt/format.h>

#include <thread>

namespace rv::view {

LiveTrajectory::LiveTrajectory(std::string name, Clock::duration grace) : name_(std::move(name)), grace_(grace)
{
    if (openRun())
        return;
    try {
        trajectory_ = std::make_unique<ViewedTrajectory>(name_);
    } catch (const std::exception&) {
        if (!runWaiting_)
            throw;
    }
    if (runWaiting_)
        note_ = fmt::format("A run is writing {}; its first scene is not on disk yet.", QuotedPath(name_));
}

std::string LiveTrajectory::reading() const
{
    if (!run_.empty())
        return run_;
    return trajectory_ ? name_ : std::string();
}

// Opens the file a run writes under the name (the newest, when several
// runs write it) once a complete scene of it is on disk.
bool LiveTrajectory::openRun()
{
    runWaiting_ = false;
    for (const std::string& run : FilesBeingWritten(name_)) {
        runWaiting_ = true;
        std::unique_ptr<ViewedTrajectory> opened;
        try {
            opened = std::make_unique<ViewedTrajectory>(run);
        } catch (const std::exception&) {
            continue;  // its header is not on disk yet
        }
        if (opened->sceneCount() == 0)
            continue;
        if (trajectory_)
            opened->show(trajectory_->scene());
        trajectory_ = std::move(opened);
        run_ = run;
        runWaiting_ = false;
        announced_ = trajectory_->header().NScene;
        unmarkedSince_.reset();
        note_ = fmt::format("Following the run that writes {}.", QuotedPath(name_));
        return true;
    }
    return false;
}

LiveTrajectory::Change LiveTrajectory::follow()
{
    if (!run_.empty()) {
        if (const std::optional<Change> change = followRun())
            return *change;
        return endRun();
    }
    if (openRun())
        return Change::Opened;
    if (!trajectory_) {
        try {
            trajectory_ = std::make_unique<ViewedTrajectory>(name_);
        } catch (const std::exception&) {
            return Change::None;  // still nothing to show
        }
        note_.clear();
        return Change::Opened;
    }
    switch (trajectory_->follow()) {
    case ViewedTrajectory::Change::None:
        return Change::None;
    case ViewedTrajectory::Change::Grew:
        return Change::Grew;
    case ViewedTrajectory::Change::Reopened:
        note_ = "The file was replaced or shortened and has been opened again.";
        return Change::Opened;
    }
    return Change::None;
}

// Follows the run's file; nothing once the run has ended without putting
// it in place.
std::optional<LiveTrajectory::Change> LiveTrajectory::followRun()
{
    if (trajectory_->reads(name_)) {
        // Renamed over the target: the same bytes, read on under the name.
        auto final = std::make_unique<ViewedTrajectory>(name_);
        final->show(trajectory_->scene());
        trajectory_ = std::move(final);
        run_.clear();
        const int kept = trajectory_->sceneCount();
        const char* const plural = kept == 1 ? "" : "s";
        note_ = kept < announced_
                    ? fmt::format("The run stopped; {} keeps its {} complete scene{}.", QuotedPath(name_), kept, plural)
                    : fmt::format("The run has finished; {} holds its {} scene{}.", QuotedPath(name_), kept, plural);
        return Change::Finished;
    }
    if (!trajectory_->reads(run_))
        return std::nullopt;  // removed: the run kept nothing
    if (IsBeingWritten(run_)) {
        unmarkedSince_.reset();
    } else {
        // The mark goes a moment before the rename; for longer, the writer is gone.
        const Clock::time_point now = Clock::now();
        if (!unmarkedSince_)
            unmarkedSince_ = now;
        else if (now - *unmarkedSince_ >= grace_)
            return std::nullopt;
    }
    try {
        switch (trajectory_->follow()) {
        case ViewedTrajectory::Change::None:
            return Change::None;
        case ViewedTrajectory::Change::Grew:
            return Change::Grew;
        case ViewedTrajectory::Change::Reopened:  // cut to its complete scenes as its run stops
            return Change::Grew;
        }
    } catch (const std::exception&) {
        // Renamed or cut under the reader this moment: the next look tells.
    }
    return Change::None;
}

LiveTrajectory::Change LiveTrajectory::endRun()
{
    run_.clear();
    unmarkedSince_.reset();
    if (openRun())
        return Change::Opened;  // another run writes the name
    const std::string name = QuotedPath(name_);
    try {
        trajectory_ = std::make_unique<ViewedTrajectory>(name_);
        note_ = fmt::format("The run writing {} ended without putting its file in place; this is what {} holds.",
                            name, name);
    } catch (const std::exception&) {
        trajectory_.reset();
        note_ = fmt::format("The run writing {} ended and left no file.", name);
    }
    return Change::Ended;
}

bool WaitForScene(LiveTrajectory& live, int k, LiveTrajectory::Clock::duration patience,
                  LiveTrajectory::Clock::duration pause)
{
    using Clock = LiveTrajectory::Clock;
    const auto scenes = [&] { return live.trajectory() ? live.trajectory()->sceneCount() : 0; };
    int seen = scenes();
    Clock::time_point lastNews = Clock::now();
    while (seen < k || live.awaitsRun()) {
        if (!live.written() || Clock::now() - lastNews >= patience)
            return false;
        std::this_thread::sleep_for(pause);
        try {
            live.follow();
        } catch (const std::exception&) {
            // a file not readable yet: looked at again
        }
        if (scenes() != seen) {
            seen = scenes();
            lastNews = Clock::now();
        }
    }
    return true;
}

} // namespace rv::view
