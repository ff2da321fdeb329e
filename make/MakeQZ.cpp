#include "make/MakeQZ.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "common/TextToNumber.h"
#include "bonds/CalcBond.h"
#include "bonds/CellListBondSearch.h"
#include "make/FillSizeTable.h"
#include "make/ReadScene.h"
#include "make/SceneText.h"
#include "make/ScenePipeline.h"
#include "make/SkipScene.h"
#include "posfile/PosHead.h"
#include "posfile/SceneSpans.h"
#include "qzformat/PackedScene.h"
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
#include <optional>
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
    int defaultColor = 0;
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
        throw Refusal(fmt::format("The position file {} holds {} byte{}, too few for one scene of {} atom{} "
                                  "(MolType {} x NMol {}), which needs at least {} bytes.",
                                  QuotedPath(path), size, size == 1 ? "" : "s", AtomsPerScene(h),
                                  AtomsPerScene(h) == 1 ? "" : "s", h.MolType, h.NMol, 2 * numbers - 1));
}

// A field's text converted; a text that is no number names the field that
// held it ("'x' is not a valid integer value (the text of NBond)").
template <class Number>
Number ConvertField(Number (*convert)(std::string_view), const std::string& text, std::string_view field)
{
    try {
        return convert(text);
    } catch (ConversionError& e) {
        e.addContext(fmt::format("(the text of {})", field));
        throw;
    }
}

int FieldInt(const std::string& text, std::string_view field)
{
    return ConvertField(StrToInt, text, field);
}

double FieldFloat(const std::string& text, std::string_view field)
{
    return ConvertField(StrToFloat, text, field);
}

// Converts the texts in the order a run meets them, so the first bad text is
// the one reported; each check follows the conversion that gives its values.
// `pos` is the position file read up to its first scene, or null when the
// scenes come from a scene source.
MakeSettings ConvertInputs(const MakeInputs& in, const PosTextReader* pos, QZWidth width, int defaultColor)
{
    MakeSettings s;
    s.defaultColor = defaultColor;
    TQZHeader& h = s.header;
    h.MolType = FieldInt(in.molType, "MolType");
    h.NMol = FieldInt(in.nMol, "NMol");
    h.NBond = FieldInt(in.nBond, "NBond");
    h.NScene = FieldInt(in.nScene, "NScene");
    h.Vlx1 = FieldFloat(in.vlx1, "Vlx1");
    h.Vlx2 = FieldFloat(in.vlx2, "Vlx2");
    h.Vly1 = FieldFloat(in.vly1, "Vly1");
    h.Vly2 = FieldFloat(in.vly2, "Vly2");
    h.Vlz1 = FieldFloat(in.vlz1, "Vlz1");
    h.Vlz2 = FieldFloat(in.vlz2, "Vlz2");
    h.Time0 = FieldFloat(in.time0, "Time0");
    h.Dt = FieldFloat(in.dt, "Dt");
    CheckCounts(h, width);
    if (pos) {
        if (pos->failed() && h.NScene > 0 && h.NMol > 0)
            throw FileError(pos->describeFailure("its head"));  // scene 1 cannot be found
        // Before the size table, which a MolType of 0 sizes by NMol.
        RefuseTooShortForOneScene(in.posFile, h);
    }

    s.sizes.assign(static_cast<std::size_t>(SizeCount(h)), 1.0);
    try {
        FillSizeTable(s.sizes, in.sizeRows);
    } catch (ConversionError& e) {
        e.addContext("(a cell of the size window)");
        throw;
    }

    s.groups = {h.MolType, FieldInt(in.nMol1, "NMol1"), h.NMol};
    CheckNMol1(s.groups.nMol1, h.NMol);

    if (in.colorEnabled) {
        s.defaultColor = FieldInt(in.color, "Color");
        if (s.defaultColor < 0 || s.defaultColor > 15)
            throw Refusal("Default Color is out of range!!");
    }
    if (h.NBond > 0)
        s.lengths = {FieldFloat(in.bondLength11, "BondLength11"), FieldFloat(in.bondLength12, "BondLength12"),
                     FieldFloat(in.bondLength22, "BondLength22")};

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

// What a run stopped by its bond table keeps: the scene that overflowed is
// written too, but holds only the records that fit.
std::string OverflowKeptSentence(const QZWriter& out, int nBond)
{
    const std::int64_t kept = out.scenesKept();
    if (kept == 0 || kept != out.scenesWritten())
        return out.keptSentence();
    return fmt::format("{} keeps the {} scene{} written; the last holds only the {} bond record{} that fit.",
                       QuotedPath(out.path()), kept, kept == 1 ? "" : "s", nBond, nBond == 1 ? "" : "s");
}

// Without a scene source the scenes come from the position file's text.
MakeResult RunMakeQZ(const MakeInputs& in, int defaultColor, const RunContext& ctx, SceneSource* source)
{
    if (in.posFile.empty())
        throw Refusal("The \"Pos. File:\" field is empty.");
    if (in.qzFile.empty())
        throw Refusal("The \"QZ File:\" field is empty.");

    RefuseUnrereadablePosFile(in.posFile);
    PosTextReader pos;
    if (!source) {
        if (!pos.open(in.posFile))
            throw FileError(fmt::format("Cannot open the position file {}: {}.", QuotedPath(in.posFile),
                                        std::strerror(errno)));
        ReadPosHead(pos, in.layout);
    }
    PosTextReader mask;
    if (in.useMask)
        RefuseIrregularMaskFile(in.maskFile);
    if (in.useMask && !mask.open(in.maskFile))
        throw FileError(fmt::format("Cannot open the mask file {}: {}.", QuotedPath(in.maskFile),
                                    std::strerror(errno)));

    const QZWidth width = in.qz32 ? QZWidth::QZ32 : QZWidth::QZ16;
    const MakeSettings s = ConvertInputs(in, source ? nullptr : &pos, width, defaultColor);
    const TQZHeader& h = s.header;
    MakeResult result;
    result.defaultColor = s.defaultColor;
    RefuseOutputNamingInput(in.qzFile, {&in.posFile});
    if (in.useMask)
        RefuseOutputNamingInput(in.qzFile, {&in.maskFile});

    const SceneRange range = ChooseScenes(in, h.NScene);
    // Scenes before the range are passed over, except the one whose bonds
    // the bond-once run keeps for all.
    const auto made = [&](int k) { return k >= range.first || (k == 1 && in.bondOnce && h.NBond > 0); };

    PosTextReader* const maskInput = in.useMask ? &mask : nullptr;
    // Reads scene k whole, and the region its bonds are found in: a
    // trajectory's frames each have a box of their own.
    const auto readScene = [&](int k, std::span<TAtomRecord> atoms, RegionSizes& region) {
        region = s.region;
        if (source && made(k)) {  // a trajectory's frames come converted
            ReadSourceScene(k, *source, maskInput, s.defaultColor, s.groups, atoms);
            region = source->sceneRegion().value_or(s.region);
        } else if (source)
            SkipSourceScene(k, *source, maskInput, s.groups);
        else if (made(k))
            ReadScene(k, pos, maskInput, s.defaultColor, s.groups, atoms);
        else
            SkipScene(k, pos, maskInput, s.groups);
    };
    SceneStages stages;
    stages.read = readScene;
    // On more threads each thread finds its scene's position text by the
    // words before it and reads it itself; only the mask file is read in
    // order. A scene source takes in order what must be read so, and the
    // thread converts the rest.
    std::optional<SceneSpans> spans;
    if (!source)
        spans.emplace(pos.file(), pos.offset(), 3 * std::int64_t{s.groups.nMol} * s.groups.atomsPerMolecule());
    stages.take = [&](int k, SceneText& text, std::span<TAtomRecord> atoms, RegionSizes& region) {
        region = s.region;
        if (source && !made(k)) {
            SkipSourceScene(k, *source, maskInput, s.groups);
            return true;
        }
        bool whole = true;
        if (source) {
            if (!text.source)
                text.source = source->newScene();
            whole = source->takeScene(k, *text.source, atoms, region);
        }
        return TakeMaskText(k, maskInput, s.groups, text.mask) && whole;
    };
    stages.parse = [&](int k, SceneText& text, std::span<TAtomRecord> atoms) {
        WordsReader maskWords(text.mask, mask.path());
        if (source) {
            if (made(k))
                ParseSourceScene(k, *source, *text.source, maskInput ? &maskWords : nullptr, s.defaultColor,
                                 s.groups, atoms);
            return;
        }
        const SceneSpans::Span span = spans->find(k, text.pos.idleBuffer());
        text.pos.readRange(spans->file(), in.posFile, span.begin, span.end);
        if (!made(k)) {
            SkipScene(k, text.pos, maskInput ? &text.mask : nullptr, mask.path(), s.groups);
            return;
        }
        ReadScene<WordsReader>(k, text.pos, maskInput ? &maskWords : nullptr, s.defaultColor, s.groups, atoms);
    };
    stages.bond = [&](int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds, const RegionSizes& region,
                      CellListBondSearch& cells) {
        if (h.NBond == 0 || !made(k) || (in.bondOnce && k > 1))
            return SceneBonds{};  // skipped: the buffers keep the first scene's bonds and colours
        if (CalcBond(s.groups, region, s.lengths, atoms, bonds, cells) == BondTable::Complete)
            return SceneBonds{BondSearch::Complete};
        return SceneBonds{BondSearch::Overflowed, CountBondRecords(s.groups, region, s.lengths, atoms, cells)};
    };
    stages.pack = [&](int k, std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                      PackedScene& packed) {
        if (k < range.first)
            return false;  // passed over
        CheckSceneFits(width, k - range.first + 1, atoms, bonds);
        PackAtoms(width, atoms, packed.atoms);
        PackBonds(width, bonds, packed.bonds);
        return true;
    };
    stages.overflowed = [&](int k, std::int64_t recordsNeeded) {
        // Stops the run at the next scene; this one is still written.
        ctx.progress.requestStop();
        result.overflow = BondOverflow{k, recordsNeeded};
        ctx.notices.message(BondOverflowMessage(*result.overflow, h.NBond));
    };
    stages.waiting = [&] { ctx.progress.breathe(); };
    // The buffers are had, and the scenes before the range passed over,
    // before the output exists.
    ScenePipeline scenes(in.threads, range.last, h, width, s.groups, std::move(stages));
    if (scenes.onThreads())
        pos.close();  // the threads read the scenes themselves: its buffer would lie idle
    // Passing over may take long: the user may stop it like the scenes.
    if (range.first > 1 && RunSceneLoop(ctx.progress, "Passing over scenes...", range.first - 1,
                                        [&](int k) { scenes.makeScene(k); }) == RunOutcome::Stopped) {
        ctx.progress.stopped(NothingKeptSentence(in.qzFile));
        result.outcome = RunOutcome::Stopped;
        return result;
    }
    const TQZHeader written = HeaderOfScenes(h, range);
    QZWriter out(in.qzFile, width);
    out.writeHeader(written);
    out.writeSizes(s.sizes);
    const auto makeScene = [&](int step) {
        const MadeScene scene = scenes.makeScene(range.first - 1 + step);
        out.writePackedScene(scene.atoms, scene.bonds);
    };

    result.outcome = RunSceneLoop(out, ctx, "Now making QZ...", written.NScene, makeScene);
    if (result.outcome == RunOutcome::Stopped && result.overflow)
        ctx.notices.message(OverflowKeptSentence(out, h.NBond));  // it stopped before the last scene
    return result;
}

} // namespace

MakeResult MakeQZ(const MakeInputs& in, int defaultColor, const RunContext& ctx)
{
    return RunMakeQZ(in, defaultColor, ctx, nullptr);
}

MakeResult MakeQZ(const MakeInputs& in, int defaultColor, const RunContext& ctx, SceneSource& scenes)
{
    return RunMakeQZ(in, defaultColor, ctx, &scenes);
}

std::string BondOverflowMessage(const BondOverflow& overflow, int nBond)
{
    return fmt::format("Bond number exceeded the limit! Scene {} needed {} bond records; NBond is {}.",
                       overflow.scene, overflow.recordsNeeded, nBond);
}

} // namespace rv
