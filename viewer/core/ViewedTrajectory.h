#pragma once
// The file the viewer shows and its current scene: one scene's records in
// memory at a time, read by number.
#include "qzformat/QZSceneFile.h"
#include "viewer/core/DrawList.h"
#include "viewer/core/Legend.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rv::view {

class ViewedTrajectory {
public:
    // Opens the file (QZSceneFile's refusals) and reads scene 1 when there is one.
    explicit ViewedTrajectory(const std::string& path);

    const QZSceneFile& file() const { return *file_; }
    const TQZHeader& header() const { return file_->header(); }
    int sceneCount() const { return file_->completeScenes(); }
    int scene() const { return scene_; }  // 0 while the file holds no complete scene

    // Reads scene k, clamped to 1..sceneCount().
    void show(int k);
    // Looks for scenes written since; true when there are more.
    bool refresh();

    // Follows a file that is being written: Grew when more complete scenes
    // are on disk; Reopened when the file at the path was replaced or got
    // shorter, which reads its header again and shows the same scene number
    // (or the last complete one). A scene is offered only once all of its
    // bytes are on disk. Throws (keeping the file it had) when the new file
    // cannot be opened yet, say while its header is being written.
    enum class Change { None, Grew, Reopened };
    Change follow();

    // True when the file at `path` is the one read here (the same file on
    // disk, whatever its name is now).
    bool reads(const std::string& path) const;

    std::span<const TAtomRecord> atoms() const { return atoms_; }
    std::span<const TBondRecord> bonds() const { return bonds_; }

    DrawList drawList(const Palette& palette, const DrawSettings& settings) const;
    std::vector<LegendEntry> legend(const Palette& palette) const;
    double time() const;  // of the scene shown

private:
    struct Identity {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0;
    };
    static Identity IdentityOf(const std::string& path);

    std::string path_;
    Identity identity_;
    std::unique_ptr<QZSceneFile> file_;
    std::vector<TAtomRecord> atoms_;
    std::vector<TBondRecord> bonds_;
    int scene_ = 0;
};

} // namespace rv::view
