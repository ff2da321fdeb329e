#include "make/MakeQZ.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "common/TextToNumber.h"
#include "make/CalcBond.h"
#include "make/CellListBondSearch.h"
#include "make/FillSizeTable.h"
#include "make/ReadScene.h"
#include "make/ScenePipeline.h"
#include "make/SkipScene.h"
#include "posfile/PosHead.h"
#include "qzformat/QZWriter.h"
#include "runframe/RunFrame.h"
#include "qzformat/SceneTime.h"
#include "setup/HeaderItems.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

namespace rv {
namespace {

// Everything a run takes from its inputs, converted.
struct MakeSettings {
    TQZHeader header;
    std::vector<double> sizes;
    MoleculeGroups groups;
    RegionSizes region;
    BondLengths lengths;
};

double RegionSize(double low, double high)
{
    return static_cast<double>(static_cast<long double>(high) - low);
}

// Counts that would make the buffers or the atom numbers meaningless.
void CheckCounts(const TQZHeader& h, QZWidth width)
{
    CheckHeaderFits(h, width);
    if (AtomsPerScene(h) > std::numeric_limits<std::int32_t>::max())
        throw Refusal(fmt::format("MolType {} x NMol {} atoms are more than a QZ file can number.", h.MolType, h.NMol));
}

void CheckNMol1(int nMol1, int nMol)
{
    if (nMol1 < 0)
        throw Refusal(fmt::format("NMol1 {} is negative.", nMol1));
    if (nMol1 > nMol)
        throw Refusal(fmt::format("NMol1 {} is greater than NMol {}.", nMol1, nMol));
}

// A position file too short for one scene of the announced counts is
// refused before the output exists: a tiny file could otherwise announce
// billions of atoms. Each number takes at least two bytes, a digit and the
// blank after it (the last one may end the file).
void RefuseTooShortForOneScene(const std::string& path, const TQZHeader& h)
{
    if (h.NScene == 0)
        return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return;
    const std::int64_t numbers = AtomsPerScene(h) * 3;
    if (static_cast<double>(size) < 2.0 * static_cast<double>(numbers) - 1)
        throw Refusal(fmt::format("The position file {} holds {} bytes, too few for one scene of {} atoms "
                                  "(MolType {} x NMol {}), which needs at least {} bytes.",
                                  QuotedPath(path), size, AtomsPerScene(h), h.MolType, h.NMol, 2 * numbers - 1));
}

// Converts the texts in the order a run meets them, so the first bad text is
// the one reported; each check follows the conversion that gives its values.
// `pos` is the position file read up to its first scene, or null when the
// scenes come from a scene source.
MakeSettings ConvertInputs(const MakeInputs& in, const PosTextReader* pos, QZWidth width, int& defaultColor)
{
    MakeSettings s;
    TQZHeader& h = s.header;
    h.MolType = StrToInt(in.molType);
    h.NMol = StrToInt(in.nMol);
    h.NBond = StrToInt(in.nBond);
    h.NScene = StrToInt(in.nScene);
    h.Vlx1 = StrToFloat(in.vlx1);
    h.Vlx2 = StrToFloat(in.vlx2);
    h.Vly1 = StrToFloat(in.vly1);
    h.Vly2 = StrToFloat(in.vly2);
    h.Vlz1 = StrToFloat(in.vlz1);
    h.Vlz2 = StrToFloat(in.vlz2);
    h.Time0 = StrToFloat(in.time0);
    h.Dt = StrToFloat(in.dt);
    CheckCounts(h, width);
    if (pos) {
        if (pos->failed() && h.NScene > 0 && h.NMol > 0)
            throw FileError(pos->describeFailure("its head"));  // scene 1 cannot be found
        // Before the size table, which a MolType of 0 sizes by NMol.
        RefuseTooShortForOneScene(in.posFile, h);
    }

    s.sizes.assign(static_cast<std::size_t>(SizeCount(h)), 1.0);
    FillSizeTable(s.sizes, in.sizeRows);

    s.groups = {h.MolType, StrToInt(in.nMol1), h.NMol};
    CheckNMol1(s.groups.nMol1, h.NMol);

    if (in.colorEnabled) {
        defaultColor = StrToInt(in.color);
        if (defaultColor < 0 || defaultColor > 15)
            throw Refusal("Default Color is out of range!!");
    }
    if (h.NBond > 0)
        s.lengths = {StrToFloat(in.bondLength11), StrToFloat(in.bondLength12), StrToFloat(in.bondLength22)};

    s.region = {RegionSize(h.Vlx1, h.Vlx2), RegionSize(h.Vly1, h.Vly2), RegionSize(h.Vlz1, h.Vlz2)};
    if (h.NBond > 0) {
        // Bounds like -1e308 and 1e308 are numbers, but their distance is
        // not, and the bond search would find no bond in it.
        for (auto [axis, size] : {std::pair{'x', s.region.x}, {'y', s.region.y}, {'z', s.region.z}}) {
            if (!std::isfinite(size))
                throw Refusal(fmt::format("The region size in {} is not a finite number, so no bond can be found; "
                                          "check the region bounds.", axis));
        }
    }
    // The first pair test of scene 1 would divide by it.
    if (h.NBond > 0 && h.NScene > 0 && h.NMol >= 2 && s.region.x == 0)
        ThrowZeroRegion('x');
    return s;
}

// The scenes a run makes: all, or the range it was given.
struct SceneRange {
    int first = 1, last = 0;
    int count() const { return last - first + 1; }
};

SceneRange ChooseScenes(const MakeInputs& in, int nScene)
{
    if (in.firstScene == 1 && in.lastScene == 0)
        return {1, nScene};
    if (in.firstScene < 1 || in.lastScene < in.firstScene || in.lastScene > nScene)
        throw Refusal(fmt::format("Scenes {}-{} are not a range within the {} scene{} of NScene.", in.firstScene,
                                  in.lastScene, nScene, nScene == 1 ? "" : "s"));
    return {in.firstScene, in.lastScene};
}

// The header of a file of `range`'s scenes: it starts at the time of its
// first scene.
TQZHeader HeaderOfScenes(TQZHeader h, const SceneRange& range)
{
    h.Time0 = SceneTime(h.Time0, range.first - 1, h.Dt);
    h.NScene = range.count();
    return h;
}

// Without a scene source the scenes come from the position file's text.
RunOutcome RunMakeQZ(const MakeInputs& in, int& defaultColor, const RunContext& ctx, SceneSource* source)
{
    if (in.posFile.empty() || in.qzFile.empty())
        return RunOutcome::Nothing;

    RefuseUnrereadablePosFile(in.posFile);
    PosTextReader pos;
    if (!source) {
        if (!pos.open(in.posFile))
            throw FileError(fmt::format("Cannot open the position file {}: {}.", QuotedPath(in.posFile),
                                        std::strerror(errno)));
        ReadPosHead(pos, in.layout);
    }
    PosTextReader mask;
    if (in.useMask && !mask.open(in.maskFile))
        throw FileError(fmt::format("Cannot open the mask file {}: {}.", QuotedPath(in.maskFile),
                                    std::strerror(errno)));

    const QZWidth width = in.qz32 ? QZWidth::QZ32 : QZWidth::QZ16;
    const MakeSettings s = ConvertInputs(in, source ? nullptr : &pos, width, defaultColor);
    const TQZHeader& h = s.header;
    RefuseOutputNamingInput(in.qzFile, {&in.posFile});
    if (in.useMask)
        RefuseOutputNamingInput(in.qzFile, {&in.maskFile});

    const SceneRange range = ChooseScenes(in, h.NScene);
    // Scenes before the range are passed over, except the one whose bonds
    // the bond-once run keeps for all.
    const auto made = [&](int k) { return k >= range.first || (k == 1 && in.bondOnce && h.NBond > 0); };

    PosTextReader* const maskInput = in.useMask ? &mask : nullptr;
    SceneStages stages;
    stages.read = [&](int k, std::span<TAtomRecord> atoms) {
        if (source)  // a trajectory's frames come converted
            ReadSourceScene(k, *source, maskInput, defaultColor, s.groups, atoms);
        else if (made(k))
            ReadScene(k, pos, maskInput, defaultColor, s.groups, atoms);
        else
            SkipScene(k, pos, maskInput, s.groups);
    };
    stages.bond = [&](int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds, CellListBondSearch& cells) {
        if (h.NBond == 0 || !made(k) || (in.bondOnce && k > 1))
            return BondSearch::Skipped;  // the buffers keep the first scene's bonds and colours
        return CalcBond(s.groups, s.region, s.lengths, atoms, bonds, cells) == BondTable::Overflowed
                   ? BondSearch::Overflowed
                   : BondSearch::Complete;
    };
    bool overflowed = false;
    stages.overflowed = [&](int) {
        // Stops the run at the next scene; this one is still written.
        ctx.progress.requestStop();
        ctx.notices.message("Bond number exceeded the limit!");
        overflowed = true;
    };
    // The buffers are had, and the scenes before the range passed over,
    // before the output exists.
    ScenePipeline scenes(in.threads, range.last, h, s.groups, std::move(stages));
    for (int k = 1; k < range.first; ++k)
        scenes.makeScene(k);
    const TQZHeader written = HeaderOfScenes(h, range);
    QZWriter out(in.qzFile, width);
    out.writeHeader(written);
    out.writeSizes(s.sizes);
    const auto makeScene = [&](int step) {
        const MadeScene scene = scenes.makeScene(range.first - 1 + step);
        out.writeScene(scene.atoms, scene.bonds);
    };

    const RunOutcome outcome = RunSceneLoop(out, ctx, "Now making QZ...", written.NScene, makeScene);
    if (outcome == RunOutcome::Stopped && overflowed)
        ctx.notices.message(out.keptSentence());  // the overflow stopped it before the last scene
    return outcome;
}

} // namespace

RunOutcome MakeQZ(const MakeInputs& in, int& defaultColor, const RunContext& ctx)
{
    return RunMakeQZ(in, defaultColor, ctx, nullptr);
}

RunOutcome MakeQZ(const MakeInputs& in, int& defaultColor, const RunContext& ctx, SceneSource& scenes)
{
    return RunMakeQZ(in, defaultColor, ctx, &scenes);
}

} // namespace rv
