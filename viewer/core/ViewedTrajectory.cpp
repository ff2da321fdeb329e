/*
 * Shows one scene of a file like Trajectory, and also remembers the path's device, inode and size.
 * follow uses that identity to tell growth in place from a different file put under the same path,
 * and reopens the path in the second case. The identity is updated only by follow.
 */
#include "viewer/core/ViewedTrajectory.h"

#include "qzformat/SceneTime.h"

#include <sys/stat.h>

#include <algorithm>

namespace rv::view {

ViewedTrajectory::Identity ViewedTrajectory::IdentityOf(const std::string& path)
{
    struct stat st {};
    // When stat fails the identity is all zeros, and follow and reads take inode 0 to mean absent.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size)};
}

ViewedTrajectory::ViewedTrajectory(const std::string& path)
    : path_(path), identity_(IdentityOf(path)), file_(std::make_unique<QZSceneFile>(path))
{
    show(1);
}

void ViewedTrajectory::show(int k)
{
    if (file_->completeScenes() == 0)
        return;
    k = std::clamp(k, 1, file_->completeScenes());
    if (k == scene_)
        return;
    // Sized only now: a complete scene is on disk, so its counts are real.
    atoms_.resize(static_cast<std::size_t>(AtomsPerScene(header())));
    bonds_.resize(static_cast<std::size_t>(header().NBond));
    file_->readScene(k, atoms_, bonds_);
    scene_ = k;
}

bool ViewedTrajectory::refresh()
{
    const int before = file_->completeScenes();
    file_->refresh();
    if (scene_ == 0)
        show(1);
    return file_->completeScenes() > before;
}

ViewedTrajectory::Change ViewedTrajectory::follow()
{
    const Identity now = IdentityOf(path_);
    if (now.inode == 0)
        return Change::None;  // gone for a moment, as while a file is being replaced
    // A different device or inode means another file now holds the path. A smaller size also
    // counts as replaced, as when a file is rewritten in place.
    const bool replaced = now.device != identity_.device || now.inode != identity_.inode || now.size < identity_.size;
    if (!replaced) {
        // The size is stored so that a later shrink is measured against the newest size.
        identity_.size = now.size;
        return refresh() ? Change::Grew : Change::None;
    }
    // The new file is opened before the old one is dropped, so a throw here leaves the file, the
    // identity and the scene shown as they were.
    auto reopened = std::make_unique<QZSceneFile>(path_);
    file_ = std::move(reopened);
    identity_ = now;
    // The same scene number is asked of the new file and clamped by show. scene_ is reset first so
    // show does not skip the read as already done.
    const int wanted = scene_;
    scene_ = 0;
    atoms_.clear();
    bonds_.clear();
    show(std::max(wanted, 1));
    return Change::Reopened;
}

bool ViewedTrajectory::reads(const std::string& path) const
{
    const Identity other = IdentityOf(path);
    // Only device and inode are compared, not size, so a file that has grown still counts as the
    // one read.
    return other.inode != 0 && other.device == identity_.device && other.inode == identity_.inode;
}

DrawList ViewedTrajectory::drawList(const Palette& palette, const DrawSettings& settings) const
{
    return BuildDrawList(header(), file_->sizes(), atoms_, bonds_, palette, settings);
}

std::vector<LegendEntry> ViewedTrajectory::legend(const Palette& palette) const
{
    return LegendFor(atoms_, bonds_, palette);
}

double ViewedTrajectory::time() const
{
    return SceneTime(header(), std::max(scene_, 1));
}

} // namespace rv::view
