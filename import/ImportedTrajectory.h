#pragma once
// A trajectory as QZ files want it: atoms reordered so the first group comes
// first (whole molecules with --molecules), coordinates moved so the first
// frame's box starts at 0 (or stays centred on the origin) and scaled, times from the
// file or the time step, and each frame's own box and periodic axes for its
// bonds. It reads the first two frames when it opens, so the time step
// between frames is known before the first scene is handed on; after them
// it holds the frame it hands on. A frame may also be made a scene in two
// steps: taken in order (its head, its atom lines unparsed), then parsed,
// moved and scaled on another thread, several frames at once.
#include "bonds/BondCriterion.h"
#include "common/Errors.h"
#include "import/FrameSpacing.h"
#include "import/Trajectory.h"
#include "posfile/PosHead.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rv {

struct ImportOptions {
    std::string group1{};  // selection of the first group; empty: every atom
    bool molecules = false;
    // The user vouches that a file without ids lists the atoms in the same
    // order in every frame (LAMMPS: dump_modify sort id, or one process).
    bool sorted = false;
    // Frames that are not evenly spaced become scenes 1, 2, ... all the same.
    bool renumber = false;
    double dt = 1.0;      // time of one LAMMPS step, or between frames that carry no time
    std::optional<std::array<double, 3>> box{};  // replaces the box of every frame
    double scale = 1.0;
};

// Which frames become scenes: a run that makes scenes A to B passes over the
// frames before A (their heads still give the times and the box), except
// frame 1 when its bonds are kept for every scene.
struct FramesMade {
    int first = 1;
    bool frameOne = false;

    bool operator()(int frame) const { return frame >= first || (frame == 1 && frameOne); }
};

// Where the scenes go: a QZ file made straight from the trajectory, whose
// bonds are found in each frame's own box, or a position file, whose head
// holds one box for all scenes.
enum class ImportTarget { QZFile, PositionFile };

// A frame on its way to being a scene, with the memory it reuses.
struct SceneFrame {
    Frame frame;
    AtomLines lines;
    int number = 0;                          // of the frame, from 1
    RegionSizes region;                      // its box as the scene's coordinates lie in it
    std::vector<std::array<double, 3>> xyz;  // the scene: x y z per atom in QZ order
};

// The items of the head an imported position file carries, in its order.
const std::vector<std::string>& ImportedHeadLayout();

class ImportedTrajectory {
public:
    // Reads the first two frames (or passes over those that `made` does not
    // take) and decides the layout. Throws Refusal for options that do not
    // fit the file, FileError for a bad file, and Refusal when the file holds
    // no complete frame.
    ImportedTrajectory(std::unique_ptr<TrajectoryReader> reader, const ImportOptions& options,
                       FramesMade made = {});

    const std::string& path() const { return reader_->path(); }

    int molType() const { return molType_; }
    int nMol1() const { return nMol1_; }
    int nMol2() const { return nMol2_; }
    bool centred() const { return centred_; }
    // The first frame's box, scaled.
    const std::array<double, 3>& regionSize() const { return firstSize_; }
    double time0() const { return time0_; }
    double dt() const { return dt_; }

    // The head values for `nScene` scenes, item by item of ImportedHeadLayout().
    std::vector<HeadValue> headValues(int nScene) const;

    // The next frame's coordinates, x y z per atom in QZ order; false when no
    // complete frame is left. The frame must be one that `made` takes.
    bool nextScene();
    // Passes over the next frame; false when no complete frame is left.
    bool passOver();
    const std::vector<std::array<double, 3>>& scene() const { return own_.xyz; }
    // The box of the frame nextScene() took, as the scene's coordinates lie
    // in it, and its periodic axes: where the scene's bonds are found.
    const RegionSizes& sceneRegion() const { return own_.region; }
    // Scenes handed on before the frame that stopped the trajectory.
    int scenesRead() const;

    // nextScene in two steps. takeScene, in frame order: the next frame's
    // head, its box and region, and its atom lines unparsed; false when no
    // complete frame is left. makeScene: the scene's coordinates, on any
    // thread, for several frames at once, each with a SceneFrame of its
    // own; throws TrajectoryStopped for a bad frame, which ends the
    // trajectory there.
    bool takeScene(SceneFrame& scene);
    void makeScene(SceneFrame& scene);

    // A frame after the first that cannot be read ends the trajectory as a
    // file ending inside a frame does: the frames before it are kept. This
    // is what stopped it ("<file>, frame k, line n: ..."), empty when
    // nothing did; of two such frames, the first.
    std::string stoppedBy() const;

    // What the user should hear after the last scene: the file ending inside
    // a frame, a bad frame that ended it, a box that changed, and what a
    // position file cannot hold. Empty when there is nothing to say. It
    // first reads the frame after the last one handed on, once: a count of
    // complete frames ends at a bad frame or the file ending inside one,
    // which the user should hear of.
    std::vector<std::string> closingNotices(ImportTarget target);

private:
    void decideOrder(const ImportOptions& options);
    std::string headSettingsLostToRounding() const;
    void refuseUnknownOrder(const ImportOptions& options) const;
    std::optional<Box> boxOf(const Frame& frame) const;
    double frameTime(const Frame& frame, int index) const;
    bool startScene(SceneFrame& scene, AtomLines* lines);
    bool take(Frame& frame, int number, AtomLines* lines);
    void stopAt(int frame, const std::string& why);
    int stopFrame() const;
    void takeRegion(const Box& box, SceneFrame& scene);

    std::unique_ptr<TrajectoryReader> reader_;
    std::optional<std::array<double, 3>> boxOverride_;
    double scale_ = 1.0;
    double stepTime_ = 1.0;

    // The first two frames, read when the trajectory opened and not yet
    // handed on: frames_[next_], then the other one.
    FramesMade made_;
    FrameSpacing spacing_;
    std::array<Frame, 2> frames_;
    int next_ = 0;
    int pending_ = 0;
    int framesLeftBehind_ = 0;  // handed on or passed over
    bool spent_ = false;        // the reader found no further frame
    bool lookedPast_ = false;   // at the frame after the last one handed on
    Frame passedOver_;
    SceneFrame own_;            // of nextScene
    std::vector<int> order_;    // QZ atom j is the reader's atom order_[j]

    // The boxes of the frames taken for scenes, for the closing notices:
    // of the frames before the one that stopped the trajectory, if one did.
    // A frame found bad on a thread stops it after later frames were taken,
    // so the latest frames are kept one by one; older ones, which no stop can
    // reach (a run holds a frame a thread and one more in flight, and no run
    // has this many threads), are folded into their smallest and largest
    // sizes, so that memory stays flat in frames.
    struct SceneBox {
        int frame;
        std::array<double, 3> size;
        std::array<bool, 3> periodic;
    };
    struct BoxSizes {
        std::array<double, 3> min{}, max{};
        std::array<bool, 3> open{};  // an axis some frame left open
        int frames = 0;
        void add(const SceneBox& box);
    };
    static constexpr std::size_t LatestBoxes = std::size_t{1} << 16;
    std::deque<SceneBox> latestBoxes_;
    BoxSizes olderBoxes_;

    int molType_ = 0, nMol1_ = 0, nMol2_ = 0;
    bool centred_ = false;
    std::array<double, 3> firstSize_{};
    std::array<double, 3> origin_{};  // where the first frame's box starts, or its centre
    double time0_ = 0, dt_ = 0;

    // The frame that stopped the trajectory (0: none) and why; set by
    // whichever thread finds it.
    struct Stop {
        std::mutex mutex;
        int frame = 0;
        std::string why;
    };
    std::unique_ptr<Stop> stop_ = std::make_unique<Stop>();
};

// Thrown for a scene asked for after a bad frame ended the trajectory: the
// scenes before it are whole, and the run keeps them.
class TrajectoryStopped : public FileError {
public:
    using FileError::FileError;
};

} // namespace rv
