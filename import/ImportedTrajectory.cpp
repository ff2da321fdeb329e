#include "import/ImportedTrajectory.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "common/TextToNumber.h"
#include "import/AtomSelection.h"
#include "make/FixedNotation.h"
#include "make/SettableFields.h"
#include "setup/HeaderItems.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace rv {

namespace {

// The number of the shortest decimal text within `tolerance` of `value`.
double ShortestDecimalNear(double value, double tolerance)
{
    if (!std::isfinite(value))
        return value;
    for (int digits = 1; digits < std::numeric_limits<double>::max_digits10; ++digits) {
        const double near = StrToFloat(fmt::format("{:.{}e}", value, digits - 1));
        if (std::abs(near - value) <= tolerance)
            return near;
    }
    return value;
}

// "A to B" with six significant digits, or as many more as it takes to
// print two different sizes differently.
std::string SizeRange(double from, double to)
{
    for (int digits = 6;; ++digits) {
        const std::string a = fmt::format("{:.{}g}", from, digits);
        const std::string b = fmt::format("{:.{}g}", to, digits);
        // Seventeen digits tell every two doubles apart.
        if (a != b || from == to || digits == 17)
            return a + " to " + b;
    }
}

} // namespace

const std::vector<std::string>& ImportedHeadLayout()
{
    static const std::vector<std::string> layout = {
        std::string(ItemMolType),     std::string(ItemNMol1),       std::string(ItemNMol2),
        std::string(ItemNScene),      std::string(ItemRegionSizeX), std::string(ItemRegionSizeY),
        std::string(ItemRegionSizeZ), std::string(ItemInitialTime), std::string(ItemTimeStep),
    };
    return layout;
}

ImportedTrajectory::ImportedTrajectory(std::unique_ptr<TrajectoryReader> reader, const ImportOptions& options,
                                       FramesMade made)
    : reader_(std::move(reader)), boxOverride_(options.box), scale_(options.scale), stepTime_(options.dt),
      made_(made), spacing_(reader_->path(), options.renumber)
{
    if (!(scale_ > 0))
        throw Refusal(fmt::format("--scale {} is not a positive factor.", scale_));
    if (!take(frames_[0], 1, nullptr))
        throw Refusal(fmt::format("{} holds no complete frame.", QuotedPath(reader_->path())));
    pending_ = 1;
    const std::optional<Box> box = boxOf(frames_[0]);
    if (!box)
        throw Refusal(fmt::format("{} gives no box; give it with --box LX,LY,LZ.", QuotedPath(reader_->path())));
    for (int axis = 0; axis < 3; ++axis) {
        firstSize_[axis] = (box->hi[axis] - box->lo[axis]) * scale_;
        if (!(firstSize_[axis] > 0))
            throw Refusal(fmt::format("{}: the box of the first frame is empty on {}.", QuotedPath(reader_->path()),
                                      "xyz"[axis]));
    }
    centred_ = std::ranges::all_of(std::array{0, 1, 2},
                                   [&](int axis) { return box->lo[axis] + box->hi[axis] == 0; });
    // Every frame moves by the same amount, so that atoms keep their own
    // movement where the box changes (shrink-wrapped boundaries, NPT).
    for (std::size_t axis = 0; axis < 3; ++axis)
        origin_[axis] = centred_ ? 0 : box->lo[axis];
    time0_ = frameTime(frames_[0], 0);
    // Steps times --dt, and the difference of two times, carry the last
    // bits of binary arithmetic: 7 x 0.005 is 0.035000000000000003 and
    // 0.0019 - 0.0015 is 0.00039999999999999996. The decimals meant are
    // the shortest within those bits.
    const double time0Bits = std::abs(time0_) * 2 * std::numeric_limits<double>::epsilon();
    time0_ = ShortestDecimalNear(time0_, time0Bits);
    decideOrder(options);
    // The second frame gives the time between frames.
    if (take(frames_[1], 2, nullptr)) {
        pending_ = 2;
        refuseUnknownOrder(options);
        const double time1 = frameTime(frames_[1], 1);
        const double dtBits = std::max(std::abs(time1), std::abs(time0_)) * 4 * std::numeric_limits<double>::epsilon();
        dt_ = ShortestDecimalNear(time1 - time0_, dtBits);
    }
}

// Atoms that may change order from frame to frame cannot be followed: with
// more than one frame, a file that cannot tell their order is refused
// unless the user vouches for it.
void ImportedTrajectory::refuseUnknownOrder(const ImportOptions& options) const
{
    if (reader_->atoms().orderKnown || options.sorted)
        return;
    throw Refusal(fmt::format("{} has more than one frame and no id column: a parallel run lists the atoms in a "
                              "different order every frame, so without ids an atom of one frame cannot be found in "
                              "the next. Dump an id column (dump custom ... id ...), or, when every frame lists the "
                              "atoms in the same order (dump_modify sort id, or a run on one process), say so with "
                              "--sorted.", QuotedPath(reader_->path())));
}

std::optional<Box> ImportedTrajectory::boxOf(const Frame& frame) const
{
    if (boxOverride_)
        return Box{{0, 0, 0}, *boxOverride_};
    return frame.box;
}

// A frame carries its time, or its step, or gets the time step per frame.
double ImportedTrajectory::frameTime(const Frame& frame, int index) const
{
    if (frame.time)
        return *frame.time;
    if (frame.step)
        return *frame.step * stepTime_;
    return index * stepTime_;
}

// Reads frame `number` (whole, or its head with its atom lines into
// `lines`), or passes over it when it makes no scene. A bad frame after the
// first ends the trajectory; the reader is not asked again.
bool ImportedTrajectory::take(Frame& frame, int number, AtomLines* lines)
{
    if (spent_ || stopFrame() != 0)
        return false;
    try {
        const bool got = !made_(number) ? reader_->skipFrame(frame)
                         : lines       ? reader_->takeFrame(frame, *lines)
                                       : reader_->readFrame(frame);
        if (!got) {
            spent_ = true;
            return false;
        }
        spacing_.take(number, frame);
        return true;
    } catch (const FileError& e) {
        if (number == 1)
            throw;  // nothing before it to keep
        stopAt(number, e.what());
        return false;
    }
}

// Of two bad frames found on different threads, the first is the one
// reading them in order finds.
void ImportedTrajectory::stopAt(int frame, const std::string& why)
{
    const std::lock_guard lock(stop_->mutex);
    if (stop_->frame == 0 || frame < stop_->frame) {
        stop_->frame = frame;
        stop_->why = why;
    }
}

int ImportedTrajectory::stopFrame() const
{
    const std::lock_guard lock(stop_->mutex);
    return stop_->frame;
}

std::string ImportedTrajectory::stoppedBy() const
{
    const std::lock_guard lock(stop_->mutex);
    return stop_->why;
}

int ImportedTrajectory::scenesRead() const
{
    const int stop = stopFrame();
    return olderBoxes_.frames + static_cast<int>(std::ranges::count_if(
                                    latestBoxes_, [stop](const SceneBox& box) { return stop == 0 || box.frame < stop; }));
}

void ImportedTrajectory::decideOrder(const ImportOptions& options)
{
    const AtomTable& atoms = reader_->atoms();
    const std::size_t n = atoms.size();
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Refusal(fmt::format("{} holds {} atoms, more than a QZ file can number.", QuotedPath(reader_->path()),
                                  n));
    const std::vector<bool> first = options.group1.empty() ? std::vector<bool>(n, true)
                                                           : SelectAtoms(atoms, options.group1);
    if (n > 0 && std::ranges::none_of(first, [](bool b) { return b; }))
        throw Refusal(fmt::format("--group1 {} takes no atom of {}, which holds {}.", options.group1,
                                  QuotedPath(reader_->path()), DescribeAtoms(atoms)));
    order_.clear();
    order_.reserve(n);
    if (!options.molecules) {
        for (bool group : {true, false})
            for (std::size_t i = 0; i < n; ++i)
                if (first[i] == group)
                    order_.push_back(static_cast<int>(i));
        nMol1_ = static_cast<int>(std::ranges::count(first, true));
        nMol2_ = static_cast<int>(n) - nMol1_;
        molType_ = 0;
        return;
    }
    const std::string file = QuotedPath(reader_->path());
    if (atoms.molecules.empty())
        throw Refusal(fmt::format("--molecules: {} tells no molecules (a LAMMPS mol column or .gro residues).", file));
    // Molecules in the order they first appear, their atoms in reader order.
    // LAMMPS writes mol 0 for an atom in no molecule: each is one of its own.
    std::map<int, std::size_t> indexOfMolecule;
    std::vector<std::vector<int>> members;
    std::vector<int> moleculeIds;
    for (std::size_t i = 0; i < n; ++i) {
        const int molecule = atoms.molecules[i];
        std::size_t index = members.size();
        if (molecule != 0)
            index = indexOfMolecule.try_emplace(molecule, members.size()).first->second;
        if (index == members.size()) {
            members.emplace_back();
            moleculeIds.push_back(molecule);
        }
        members[index].push_back(static_cast<int>(i));
    }
    const auto name = [&](std::size_t m) {
        return moleculeIds[m] != 0 ? fmt::format("molecule {}", moleculeIds[m])
                                   : fmt::format("atom {} (mol 0: in no molecule)",
                                                 atoms.ids[static_cast<std::size_t>(members[m].front())]);
    };
    const std::size_t size = members.empty() ? 0 : members.front().size();
    std::vector<bool> moleculeFirst(members.size());
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (members[m].size() != size)
            throw Refusal(fmt::format("--molecules: in {}, {} has {} atom{}, {} has {}; QZ molecules all have the "
                                      "same number of atoms.", file, name(0), size, size == 1 ? "" : "s", name(m),
                                      members[m].size()));
        moleculeFirst[m] = first[static_cast<std::size_t>(members[m].front())];
        for (int atom : members[m])
            if (first[static_cast<std::size_t>(atom)] != moleculeFirst[m])
                throw Refusal(fmt::format("--group1 {} takes only part of {} of {}; with --molecules it must take "
                                          "whole molecules.", options.group1, name(m), file));
    }
    for (bool group : {true, false})
        for (std::size_t m = 0; m < members.size(); ++m)
            if (moleculeFirst[m] == group)
                order_.insert(order_.end(), members[m].begin(), members[m].end());
    molType_ = static_cast<int>(size);
    nMol1_ = static_cast<int>(std::ranges::count(moleculeFirst, true));
    nMol2_ = static_cast<int>(members.size()) - nMol1_;
}

std::vector<HeadValue> ImportedTrajectory::headValues(int nScene) const
{
    const std::vector<std::string>& items = ImportedHeadLayout();
    auto integer = [&](std::size_t i, int v) { return HeadValue{items[i], HeadNumber::Integer, true, v, 0}; };
    auto real = [&](std::size_t i, double v) { return HeadValue{items[i], HeadNumber::Real, true, 0, v}; };
    return {integer(0, molType_), integer(1, nMol1_),        integer(2, nMol2_),
            integer(3, nScene),   real(4, firstSize_[0]),    real(5, firstSize_[1]),
            real(6, firstSize_[2]), real(7, time0_),         real(8, dt_)};
}

// On one thread the frame is parsed as it is read, without a copy.
bool ImportedTrajectory::nextScene()
{
    if (!startScene(own_, nullptr))
        return false;
    try {
        makeScene(own_);
    } catch (const TrajectoryStopped&) {
        return false;
    }
    return true;
}

bool ImportedTrajectory::takeScene(SceneFrame& scene)
{
    return startScene(scene, &scene.lines);
}

// Takes the next frame for a scene: read whole, or with its atom lines
// copied into `lines`.
bool ImportedTrajectory::startScene(SceneFrame& scene, AtomLines* lines)
{
    scene.lines.pending = false;
    const int number = framesLeftBehind_ + 1;
    if (!made_(number))
        throw std::logic_error("a frame passed over was asked for as a scene");
    if (pending_ > 0) {
        std::swap(scene.frame, frames_[static_cast<std::size_t>(next_)]);
        next_ = 1 - next_;
        --pending_;
    } else if (!take(scene.frame, number, lines)) {
        return false;
    }
    ++framesLeftBehind_;
    scene.number = number;
    try {
        const std::optional<Box> box = boxOf(scene.frame);
        if (!box)
            throw FileError(fmt::format("{}, frame {}: the frame gives no box.", QuotedPath(reader_->path()), number));
        takeRegion(*box, scene);
    } catch (const FileError&) {
        // Reading the frame whole finds a bad atom line first.
        try {
            reader_->parseFrame(scene.lines, scene.frame);
        } catch (const FileError& e) {
            stopAt(number, e.what());
            return false;
        }
        throw;
    }
    return true;
}

void ImportedTrajectory::makeScene(SceneFrame& scene)
{
    try {
        reader_->parseFrame(scene.lines, scene.frame);
    } catch (const FileError& e) {
        stopAt(scene.number, e.what());
        throw TrajectoryStopped(e.what());
    }
    scene.xyz.resize(order_.size());
    for (std::size_t j = 0; j < order_.size(); ++j) {
        const auto& p = scene.frame.positions[static_cast<std::size_t>(order_[j])];
        for (std::size_t axis = 0; axis < 3; ++axis)
            scene.xyz[j][axis] = (p[axis] - origin_[axis]) * scale_;
    }
}

// The box of the scene's frame, `box`, as the scene's coordinates lie in it.
void ImportedTrajectory::takeRegion(const Box& box, SceneFrame& scene)
{
    const std::array<bool, 3>& periodic = scene.frame.periodic;
    std::array<double, 3> size{};
    RegionSizes& region = scene.region;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        size[axis] = (box.hi[axis] - box.lo[axis]) * scale_;
        // An open axis may shrink to a plane; a periodic one must keep a size.
        if (periodic[axis] ? !(size[axis] > 0) : size[axis] < 0)
            throw FileError(fmt::format("{}, frame {}: the box is empty on {}.", QuotedPath(reader_->path()),
                                        scene.number, "xyz"[axis]));
        region.low[axis] = (box.lo[axis] - origin_[axis]) * scale_;
    }
    region.x = size[0];
    region.y = size[1];
    region.z = size[2];
    region.periodic = periodic;
    latestBoxes_.push_back({scene.number, size, periodic});
    if (latestBoxes_.size() > LatestBoxes) {
        olderBoxes_.add(latestBoxes_.front());
        latestBoxes_.pop_front();
    }
}

void ImportedTrajectory::BoxSizes::add(const SceneBox& box)
{
    for (std::size_t axis = 0; axis < 3; ++axis) {
        min[axis] = frames == 0 ? box.size[axis] : std::min(min[axis], box.size[axis]);
        max[axis] = frames == 0 ? box.size[axis] : std::max(max[axis], box.size[axis]);
        open[axis] = open[axis] || !box.periodic[axis];
    }
    ++frames;
}

bool ImportedTrajectory::passOver()
{
    if (pending_ > 0) {
        next_ = 1 - next_;
        --pending_;
    } else if (!take(passedOver_, framesLeftBehind_ + 1, nullptr)) {
        return false;
    }
    ++framesLeftBehind_;
    return true;
}

std::vector<std::string> ImportedTrajectory::closingNotices(ImportTarget target)
{
    if (pending_ == 0 && !lookedPast_)
        take(passedOver_, framesLeftBehind_ + 1, nullptr);
    lookedPast_ = true;
    std::vector<std::string> notices;
    const int stop = stopFrame();
    const int kept = stop != 0 ? stop - 1 : reader_->framesDone();
    BoxSizes sizes = olderBoxes_;
    sizes.add({0, firstSize_, {true, true, true}});
    for (const SceneBox& box : latestBoxes_) {
        if (stop == 0 || box.frame < stop)
            sizes.add(box);
    }
    const std::array<double, 3>& minSize = sizes.min;
    const std::array<double, 3>& maxSize = sizes.max;
    const std::array<bool, 3>& open = sizes.open;
    const auto keptFrames = [kept] {
        return fmt::format("the {} complete frame{} before it {} kept", kept, kept == 1 ? "" : "s",
                           kept == 1 ? "was" : "were");
    };
    if (stop != 0)
        notices.push_back(fmt::format("{} The run stopped there; {}.", stoppedBy(), keptFrames()));
    else if (reader_->endedInsideFrame())
        notices.push_back(fmt::format("{} ends inside frame {}; {}.", QuotedPath(reader_->path()), kept + 1,
                                      keptFrames()));
    const bool toQZ = target == ImportTarget::QZFile;
    if (minSize != maxSize)
        notices.push_back(fmt::format(
            "The box changed during the run: x {}, y {}, z {}; {}", SizeRange(minSize[0], maxSize[0]),
            SizeRange(minSize[1], maxSize[1]), SizeRange(minSize[2], maxSize[2]),
            toQZ ? "the bonds of each scene were found in its own frame's box, and the file's region is the first "
                   "frame's box."
                 : "the position file's head holds the first frame's box, in which a Make run of it finds the bonds "
                   "of every scene (make --from finds them in each frame's own box)."));
    if (!toQZ && std::ranges::find(open, true) != open.end()) {
        std::vector<char> axes;
        for (std::size_t axis = 0; axis < 3; ++axis)
            if (open[axis])
                axes.push_back("xyz"[axis]);
        notices.push_back(fmt::format("{} is not periodic along {}; a position file cannot say so, and a Make run of "
                                      "it finds bonds across those boundaries (make --from does not).",
                                      QuotedPath(reader_->path()), fmt::join(axes, ", ")));
    }
    if (!toQZ) {
        if (std::string settings = headSettingsLostToRounding(); !settings.empty())
            notices.push_back(fmt::format(
                "A Make run of the position file shows its head's box to 3 decimals, Time0 to 2 and Dt to 3, as "
                "the Make page does; {} keeps the trajectory's own values (make --from does).",
                settings));
    }
    return notices;
}

// The --set options that give the head's real values which the Make page's
// fixed notation would change, or empty when it keeps them all. A value
// whose decimal text only reads back a last bit apart (3 x 4.05) is kept.
std::string ImportedTrajectory::headSettingsLostToRounding() const
{
    std::vector<std::string> settings;
    const auto keep = [&](MakeField field, double value, int decimals) {
        const double shown = StrToFloat(FixedText(value, decimals));
        if (std::abs(shown - value) > 1e-12 * std::max(1.0, std::abs(value)))
            settings.push_back(fmt::format("--set {}={}", FieldName(field), value));
    };
    const std::array<std::pair<MakeField, MakeField>, 3> bounds{
        {{MakeField::Vlx1, MakeField::Vlx2}, {MakeField::Vly1, MakeField::Vly2}, {MakeField::Vlz1, MakeField::Vlz2}}};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // A centred box is written as its two halves.
        if (centred_) {
            keep(bounds[axis].first, -firstSize_[axis] * 0.5, 3);
            keep(bounds[axis].second, firstSize_[axis] * 0.5, 3);
        } else {
            keep(bounds[axis].second, firstSize_[axis], 3);
        }
    }
    keep(MakeField::Time0, time0_, 2);
    keep(MakeField::Dt, dt_, 3);
    return fmt::format("{}", fmt::join(settings, " "));
}

} // namespace rv
