#pragma once
// The scenes shown for the name the user gave, while runs write a file of
// that name. A run writes under a temporary name beside its target and
// renames that file over the target once it is whole (common/WritingMark).
// This follows the run's file from its first scene on disk, through the
// rename, on to the final file; a run that ends without putting its file in
// place leaves the view on what the name holds.
#include "viewer/core/ViewedTrajectory.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace rv::view {

class LiveTrajectory {
public:
    using Clock = std::chrono::steady_clock;

    // Opens what there is to show for `name`: the file a running run writes
    // under it once a complete scene is on disk, else the file of that name.
    // Shows nothing yet while a run writes the name and no file of that name
    // can be read; throws the refusal of the file of that name when no run
    // writes it either. A run's file that has lost its writer's mark for
    // `grace` is taken as given up (its writer was killed).
    explicit LiveTrajectory(std::string name, Clock::duration grace = std::chrono::seconds(1));

    const std::string& name() const { return name_; }
    // Null while nothing can be shown yet.
    ViewedTrajectory* trajectory() { return trajectory_.get(); }
    const ViewedTrajectory* trajectory() const { return trajectory_.get(); }
    // The file read now: the name, or the temporary file of a run; empty
    // while nothing is shown.
    std::string reading() const;
    // True while a run writes the name (the scenes shown may grow).
    bool written() const { return !run_.empty() || runWaiting_; }
    // True while a run writes the name and none of its scenes is on disk
    // yet: what is shown, if anything, is the older file.
    bool awaitsRun() const { return runWaiting_; }

    enum class Change {
        None,
        Grew,      // more complete scenes of the same file
        Opened,    // another file: a run's file, or a file that replaced the one shown
        Finished,  // the run put its file in place: the same scenes, its final header
        Ended,     // the run ended without putting its file in place: the name's file, if any
    };
    // Looks again. Throws, keeping what is shown, when a file that replaced
    // the one shown cannot be read yet.
    Change follow();
    // A sentence on the last change other than growth, for the status bar.
    const std::string& note() const { return note_; }

private:
    bool openRun();
    std::optional<Change> followRun();
    Change endRun();

    std::string name_;
    Clock::duration grace_;
    std::unique_ptr<ViewedTrajectory> trajectory_;
    std::string run_;             // the run's temporary file read now, or empty
    int announced_ = 0;           // the scenes the run's header announced at first
    bool runWaiting_ = false;     // a run writes the name but has no scene on disk yet
    std::optional<Clock::time_point> unmarkedSince_;
    std::string note_;
};

// Follows `live` until scene k is on disk (of the run's file, while a run
// writes the name): true once it is; false when no run writes the name (the
// scene will not come) or when no new scene came for `patience`. Looks
// again every `pause`.
bool WaitForScene(LiveTrajectory& live, int k, LiveTrajectory::Clock::duration patience,
                  LiveTrajectory::Clock::duration pause = std::chrono::milliseconds(200));

} // namespace rv::view
