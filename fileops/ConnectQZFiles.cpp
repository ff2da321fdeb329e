#include "fileops/ConnectQZFiles.h"

#include "common/Errors.h"
#include "fileops/JoinedHeader.h"
#include "fileops/SceneTime.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

#include <fmt/format.h>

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

} // namespace

RunOutcome ConnectQZFiles(const FileOpPaths& paths, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.input2, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1, &paths.input2});

    QZReader input1(paths.input1);
    QZReader input2(paths.input2);
    const TQZHeader& h1 = input1.header();
    const TQZHeader& h2 = input2.header();
    RefuseUnlessContinuous(h1, h2);

    // Equal MolType and NMol give tables of equal length.
    const std::vector<double> sizes = input1.readSizes();
    if (sizes != input2.readSizes())
        throw Refusal("Size is different!");
    // Input 2's first scene is Input 1's last: without it there is nothing to meet.
    if (h2.NScene == 0)
        throw Refusal(fmt::format("{} holds no scene to connect!", paths.input2));

    TQZHeader joined = h1;
    joined.NScene = JoinedCount("NScene", std::int64_t{h1.NScene} + h2.NScene - 1);
    JoinRegions(h1, h2, joined);
    const QZWidth outWidth = JoinedWidth(input1.width(), input2.width());
    CheckHeaderFits(joined, outWidth);

    input2.skipScenes(1);
    SceneBuffers scene(h1);
    QZWriter output(paths.output, outWidth);
    output.writeHeader(joined);
    output.writeSizes(sizes);

    // Input 2's steps run on from Input 1's: (k + N - H2.NScene) x 100 / N
    // for its k-th scene is the default bar of the joined step.
    const RunOutcome outcome = RunSceneLoop(output, ctx.progress, "Now connecting QZ...", joined.NScene, [&](int step) {
        QZReader& input = step <= h1.NScene ? input1 : input2;
        input.readScene(scene.atoms, scene.bonds);
        output.writeScene(scene.atoms, scene.bonds);
    });
    return FinishOutput(outcome, output, ctx);
}

} // namespace rv
