/*
 * Holds the viewer's decisions as plain functions plus one ViewerSession, which owns the followed
 * LiveTrajectory and the picked atoms. Opening builds the new trajectory before replacing the old
 * one, and opening or following clears the selection when the atoms may change. A click maps a
 * sphere to an atom of the scene shown, and the two text methods describe the selection while
 * skipping indices the current scene does not have. playStep asks for new scenes only at the last
 * one before choosing what to show next.
 */
#include "viewer/core/ViewerSession.h"

#include "viewer/core/AtomDescription.h"

#include <algorithm>
#include <limits>

namespace rv::view {

std::int64_t AtomOfSphere(std::int64_t sphere, std::int64_t atomCount)
{
    if (sphere < 0 || atomCount <= 0)
        return -1;
    // With 100 atoms, sphere 2650 (in the 27th block of spheres) stands for atom 50.
    return sphere % atomCount;
}

void Selection::pick(std::int64_t atom, bool extend)
{
    // Extending needs an earlier pick and a different real atom; otherwise the click starts over,
    // so a click on nothing clears both picks.
    if (extend && first >= 0 && atom >= 0 && atom != first) {
        second = atom;
        return;
    }
    first = atom;
    second = -1;
}

std::optional<int> NextPlayedScene(int shown, int count, bool loop)
{
    // Scene 3 of 5 gives 4; scene 5 of 5 gives 1 when looping and nothing otherwise; an empty file
    // gives nothing.
    if (shown < count)
        return shown + 1;
    if (loop && count > 0)
        return 1;
    return std::nullopt;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path)
{
    // Removing every earlier copy first moves a reopened file to the front instead of listing it
    // twice.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > MaxRecentFiles)
        files.resize(MaxRecentFiles);
    return files;
}

void ViewerSession::open(const std::string& path, int scene)
{
    // If this throws, live_ and the selection keep what they held.
    auto opened = std::make_unique<LiveTrajectory>(path);
    // trajectory() is null while there is nothing to show, and then no scene is chosen.
    if (opened->trajectory())
        opened->trajectory()->show(scene);
    live_ = std::move(opened);
    selection_ = {};
}

LiveTrajectory::Change ViewerSession::follow()
{
    if (!live_)
        return LiveTrajectory::Change::None;
    const LiveTrajectory::Change change = live_->follow();
    // Grew keeps the picks, since the scene shown still holds the same atoms.
    if (change == LiveTrajectory::Change::Opened || change == LiveTrajectory::Change::Ended)
        selection_ = {};
    return change;
}

void ViewerSession::pick(std::int64_t sphere, bool extend)
{
    const ViewedTrajectory* shown = trajectory();
    // Scene 0 means no complete scene is read, so the click is ignored.
    if (!shown || shown->scene() == 0)
        return;
    selection_.pick(AtomOfSphere(sphere, static_cast<std::int64_t>(shown->atoms().size())), extend);
}

std::string ViewerSession::selectionText() const
{
    const ViewedTrajectory* shown = trajectory();
    if (!shown)
        return {};
    const auto atoms = shown->atoms();
    const auto count = static_cast<std::int64_t>(atoms.size());
    if (selection_.first < 0)
        return "Click an atom to see what it is; Ctrl + click a second for the distance.";
    // A pick past the current scene's atoms gives no text rather than describing an atom that is
    // not there.
    if (selection_.first >= count)
        return {};
    std::string text = DescribeAtom(shown->header(), atoms, shown->bonds(), selection_.first);
    if (selection_.second >= 0 && selection_.second < count)
        text = DescribeDistance(shown->header(), atoms, selection_.first, selection_.second) + ". " + text;
    return text;
}

std::string ViewerSession::selectionDetails() const
{
    const ViewedTrajectory* shown = trajectory();
    const auto count = shown ? static_cast<std::int64_t>(shown->atoms().size()) : 0;
    if (selection_.first < 0 || selection_.first >= count)
        return {};
    // Passed to DescribeAtom as its extra argument, which selectionText leaves at its default.
    const auto all = std::numeric_limits<int>::max();
    std::string text;
    const bool second = selection_.second >= 0 && selection_.second < count;
    if (second)
        text = DescribeDistance(shown->header(), shown->atoms(), selection_.first, selection_.second) + ".\n\n";
    text += DescribeAtom(shown->header(), shown->atoms(), shown->bonds(), selection_.first, all) + ".";
    if (second)
        text += "\n\n" + DescribeAtom(shown->header(), shown->atoms(), shown->bonds(), selection_.second, all) + ".";
    return text;
}

std::optional<int> ViewerSession::playStep(bool loop)
{
    ViewedTrajectory* shown = trajectory();
    if (!shown)
        return std::nullopt;
    // At the end: a file still being written may have grown.
    if (shown->scene() >= shown->sceneCount())
        shown->refresh();
    // Uses the count after refresh, so play continues into scenes written meanwhile.
    return NextPlayedScene(shown->scene(), shown->sceneCount(), loop);
}

} // namespace rv::view
