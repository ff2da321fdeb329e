#include "fileops/ConnectQZFiles.h"

#include "common/Errors.h"
#include "fileops/JoinedHeader.h"
#include "fileops/SceneTime.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

#include <fmt/format.h>

#include <optional>
#include <span>
#include <vector>

namespace rv {
namespace {

// The tests in the order the user sees them: the first that fails is the one reported.
void RefuseUnlessContinuous(const TQZHeader& h1, const TQZHeader& h2)
{
    if (h1.MolType != h2.MolType)
        throw Refusal("MolType is different!");
    if (h1.NMol != h2.NMol)
        throw Refusal("NMol is different!");
    if (h1.NBond != h2.NBond)
        throw Refusal("NBond is different!");
    // Exact: the times must meet without any tolerance.
    if (SceneTime(h1.Time0, std::int64_t{h1.NScene} - 1, h1.Dt) != static_cast<long double>(h2.Time0))
        throw Refusal("Time is discontinuous!");
    if (h1.Dt != h2.Dt)
        throw Refusal("Dt is different!");
}

// The unused records of a later input's scenes, given the atom numbers they
// hold in the scene where it begins, until the input fills them itself.
class UnusedBondCarry {
public:
    // `joinedLast` is the last scene written, the instant `first` shows again.
    void beginInput(std::span<const TBondRecord> joinedLast, std::span<const TBondRecord> first)
    {
        carried_.assign(joinedLast.begin(), joinedLast.end());
        filled_.assign(first.size(), false);
        markFilled(first);
    }

    void carryInto(std::span<TBondRecord> bonds)
    {
        markFilled(bonds);
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            if (!filled_[i]) {
                bonds[i].Atom1 = carried_[i].Atom1;
                bonds[i].Atom2 = carried_[i].Atom2;
            }
        }
    }

private:
    void markFilled(std::span<const TBondRecord> bonds)
    {
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            if (bonds[i].Color != UnusedBondColor)
                filled_[i] = true;
        }
    }

    std::vector<TBondRecord> carried_;
    std::vector<bool> filled_;
};

} // namespace

RunOutcome ConnectQZFiles(const FileOpPaths& paths, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.input2, &paths.output}))
        return RunOutcome::Nothing;
    return ConnectQZFiles({paths.input1, paths.input2}, paths.output, ctx);
}

RunOutcome ConnectQZFiles(const std::vector<std::string>& inputs, const std::string& output, const RunContext& ctx,
                          UnusedBonds unused)
{
    for (const std::string& input : inputs) {
        if (input.empty() || output.empty())
            return RunOutcome::Nothing;
    }
    for (const std::string& input : inputs)
        RefuseOutputNamingInput(output, {&input});

    // Every input is checked against the stretch joined before it, one file
    // open at a time, before the output exists.
    TQZHeader joined;
    QZWidth outWidth = QZWidth::QZ16;
    std::vector<double> sizes;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        QZReader input(inputs[i]);
        const TQZHeader& h = input.header();
        outWidth = i == 0 ? input.width() : JoinedWidth(outWidth, input.width());
        if (i == 0) {
            joined = h;
            sizes = input.readSizes();
            continue;
        }
        RefuseUnlessContinuous(joined, h);
        // Equal MolType and NMol give tables of equal length.
        if (sizes != input.readSizes())
            throw Refusal("Size is different!");
        // Its first scene is the last one joined: without it there is nothing to meet.
        if (h.NScene == 0)
            throw Refusal(fmt::format("{} holds no scene to connect!", inputs[i]));
        input.skipScenes(1);
        joined.NScene = JoinedCount("NScene", std::int64_t{joined.NScene} + h.NScene - 1);
        JoinRegions(joined, h, joined);
    }
    CheckHeaderFits(joined, outWidth);

    SceneBuffers scene(joined);
    QZWriter out(output, outWidth);
    out.writeHeader(joined);
    out.writeSizes(sizes);

    // Each later input's steps run on from the ones before: its k-th scene
    // takes the joined step's default bar. The inputs are opened in turn.
    std::optional<QZReader> input;
    std::size_t next = 0;
    int left = 0;  // scenes of the open input still to copy
    SceneBuffers first(unused == UnusedBonds::AsOneRun ? joined : TQZHeader{});
    UnusedBondCarry carry;
    const bool carrying = unused == UnusedBonds::AsOneRun;
    const RunOutcome outcome = RunSceneLoop(ctx.progress, "Now connecting QZ...", joined.NScene, [&](int) {
        while (left == 0) {
            input.emplace(inputs[next]);
            input->readSizes();
            const int overlap = next > 0 ? 1 : 0;
            if (overlap && carrying) {
                input->readScene(first.atoms, first.bonds);
                carry.beginInput(scene.bonds, first.bonds);
            } else {
                input->skipScenes(overlap);
            }
            left = input->header().NScene - overlap;
            ++next;
        }
        input->readScene(scene.atoms, scene.bonds);
        --left;
        if (carrying && next > 1)
            carry.carryInto(scene.bonds);
        out.writeScene(scene.atoms, scene.bonds);
    });
    return FinishOutput(outcome, out, ctx);
}

} // namespace rv
