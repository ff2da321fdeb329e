#include "make/MakeQZ.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "common/TextToNumber.h"
#include "fileops/FileOpFrame.h"
#include "make/CalcBond.h"
#include "make/CellListBondSearch.h"
#include "make/FillSizeTable.h"
#include "make/PosHead.h"
#include "make/ReadScene.h"
#include "qzformat/QZWriter.h"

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

    // The buffers carry over from scene to scene; a first-group molecule
    // counts as bondless until a bond search says otherwise. Without scenes
    // there is nothing to hold.
    SceneBuffers scene(h.NScene > 0 ? h : TQZHeader{});
    QZWriter out(in.qzFile, width);
    out.writeHeader(h);
    out.writeSizes(s.sizes);

    const std::size_t firstGroupAtoms = static_cast<std::size_t>(s.groups.nMol1) * s.groups.atomsPerMolecule();
    for (std::size_t i = 0; i < std::min(firstGroupAtoms, scene.atoms.size()); ++i)
        scene.atoms[i].Color = BondCountColor(0);

    PosTextReader* const maskInput = in.useMask ? &mask : nullptr;
    CellListBondSearch cells;  // its memory serves every scene
    bool overflowed = false;
    const auto makeScene = [&](int k) {
        if (source)
            ReadSourceScene(k, *source, maskInput, defaultColor, s.groups, scene.atoms);
        else
            ReadScene(k, pos, maskInput, defaultColor, s.groups, scene.atoms);
        if (h.NBond > 0 && (!in.bondOnce || k == 1) &&
            CalcBond(s.groups, s.region, s.lengths, scene.atoms, scene.bonds, cells) == BondTable::Overflowed) {
            // Stops the run at the next scene; this one is still written.
            ctx.progress.requestStop();
            ctx.notices.message("Bond number exceeded the limit!");
            overflowed = true;
        }
        out.writeScene(scene.atoms, scene.bonds);
    };

    const RunOutcome outcome =
        FinishOutput(RunSceneLoop(out, ctx.progress, "Now making QZ...", h.NScene, makeScene), out, ctx);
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
