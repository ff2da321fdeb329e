#pragma once
// What the viewer window decides, without the window: the file shown and
// its scene, the picked atoms, what play does at the end of the scenes, and
// the recent files. The window turns clicks and timers into these calls and
// shows what they leave.
#include "viewer/core/LiveTrajectory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rv::view {

// The atom a drawn sphere stands for (-1 for none): the spheres of the
// periodic images follow the atoms' own in blocks of atomCount, so an image
// stands for its atom.
std::int64_t AtomOfSphere(std::int64_t sphere, std::int64_t atomCount);

// Up to two picked atoms (from 0; -1 for none): a click picks one, a click
// with the extend key picks a second one for the distance.
struct Selection {
    std::int64_t first = -1;
    std::int64_t second = -1;

    void pick(std::int64_t atom, bool extend);
    bool operator==(const Selection&) const = default;
};

// The scene play shows after scene `shown` of `count` complete ones: the
// next one; at the end the first again when looping; nothing when play stops.
std::optional<int> NextPlayedScene(int shown, int count, bool loop);

constexpr std::size_t MaxRecentFiles = 8;

// The recent files after `path` was opened: it comes first, once, and the
// list keeps the newest MaxRecentFiles.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path);

class ViewerSession {
public:
    // Opens a file by the name the user gave, followed while runs write it
    // (the refusals of LiveTrajectory; the session keeps what it showed),
    // and shows scene k of it. The selection is cleared.
    void open(const std::string& path, int scene = 1);

    // Null until a file was opened.
    const LiveTrajectory* live() const { return live_.get(); }
    // Null while there is nothing to show.
    ViewedTrajectory* trajectory() { return live_ ? live_->trajectory() : nullptr; }
    const ViewedTrajectory* trajectory() const { return live_ ? live_->trajectory() : nullptr; }

    // Follows the file (LiveTrajectory::follow); another file holds other
    // atoms, so the selection is cleared.
    LiveTrajectory::Change follow();

    // A click on drawn sphere `sphere` (-1 for none) of the scene shown.
    void pick(std::int64_t sphere, bool extend);
    const Selection& selection() const { return selection_; }
    // The status bar's sentence on the picked atoms: what they are and how
    // far apart, or how to pick one.
    std::string selectionText() const;
    // The side panel's text: the distance, then each picked atom described
    // whole, with every bond of its molecule; empty when none is picked.
    std::string selectionDetails() const;

    // One step of play: the scene to show next, looking at the end whether
    // a file still being written has grown; nothing when play stops.
    std::optional<int> playStep(bool loop);

private:
    std::unique_ptr<LiveTrajectory> live_;
    Selection selection_;
};

} // namespace rv::view
