#include "fileops/ConnectQZFiles.h"

#include "common/Errors.h"
#include "fileops/FileOperationTable.h"
#include "fileops/JoinedHeader.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"
#include "qzformat/SceneTime.h"

#include <fmt/format.h>

#include <memory>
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
    // Exact: the time the last scene joined has in the run, as a file
    // starting there stores it, must be Time0 of the next without any
    // tolerance. The joined stretch keeps the first input's Time0, so parts
    // of one run meet whatever Dt is.
    if (SceneTime(h1, h1.NScene) != h2.Time0)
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

    // Every input is checked against the stretch joined before it before the
    // output exists. They stay open (an input may be a pipe).
    std::vector<std::unique_ptr<QZReader>> readers;
    TQZHeader joined;
    QZWidth outWidth = QZWidth::QZ16;
    std::vector<double> sizes;
    for (const std::string& path : inputs) {
        QZReader& input = *readers.emplace_back(std::make_unique<QZReader>(path));
        const TQZHeader& h = input.header();
        if (readers.size() == 1) {
            joined = h;
            outWidth = input.width();
            sizes = input.readSizes();
            continue;
        }
        RefuseUnlessContinuous(joined, h);
        // Equal MolType and NMol give tables of equal length.
        if (sizes != input.readSizes())
            throw Refusal("Size is different!");
        // Its first scene is the last one joined: without it there is nothing to meet.
        if (h.NScene == 0)
            throw Refusal(fmt::format("{} holds no scene to connect!", path));
        joined.NScene = JoinedCount("NScene", std::int64_t{joined.NScene} + h.NScene - 1);
        JoinRegions(joined, h, joined);
        outWidth = JoinedWidth(outWidth, input.width());
    }
    CheckHeaderFits(joined, outWidth);

    const bool carrying = unused == UnusedBonds::AsOneRun;
    SceneBuffers scene(joined);
    SceneBuffers first(carrying ? joined : TQZHeader{});
    QZWriter out(output, outWidth);
    out.writeHeader(joined);
    out.writeSizes(sizes);

    // Each later input's steps run on from the ones before: its k-th scene
    // takes the joined step's default bar. Its first scene, the instant
    // joined last, is passed over.
    std::size_t current = 0;
    int left = readers.front()->header().NScene;  // scenes of the current input still to copy
    UnusedBondCarry carry;
    return RunSceneLoop(out, ctx, CaptionOf(FileOperation::Connect), joined.NScene, [&](int) {
        while (left == 0) {
            QZReader& next = *readers[++current];
            if (carrying) {
                next.readScene(first.atoms, first.bonds);
                carry.beginInput(scene.bonds, first.bonds);
            } else {
                next.skipScenes(1);
            }
            left = next.header().NScene - 1;
        }
        readers[current]->readScene(scene.atoms, scene.bonds);
        --left;
        if (carrying && current > 0)
            carry.carryInto(scene.bonds);
        out.writeScene(scene.atoms, scene.bonds);
    });
}

} // namespace rv
