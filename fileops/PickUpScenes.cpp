/*
 * Copies a chosen run of scenes from Input 1 into a new QZ file. The dialog's three texts are
 * converted and checked against the input's NScene. The header is then written with NScene, Time0
 * and Dt rewritten for the picked scenes, and the sizes are copied unchanged. A single scene loop
 * first skips the From - 1 lead-in scenes, one per step. It then reads each picked scene, skipping
 * the Step - 1 scenes before it, and writes it as read.
 */
#include "fileops/PickUpScenes.h"

#include "common/Errors.h"
#include "common/TextToNumber.h"
#include "fileops/FileOperationTable.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"
#include "qzformat/SceneTime.h"

#include <fmt/format.h>

#include <cstdint>

namespace rv {
namespace {

struct SceneRange {
    int from;
    int to;
    int step;
    // From 3, To 10, Step 3: (10 - 3) / 3 + 1 = 3 scenes, namely 3, 6 and 9.
    int picked() const { return (to - from) / step + 1; }
};

// Converted in the dialog's order, then held to 1 <= From <= To <= NScene and Step >= 1.
SceneRange ReadSceneRange(const SceneRangeTexts& texts, int nScene)
{
    const SceneRange range{StrToInt(texts.from), StrToInt(texts.to), StrToInt(texts.step)};
    if (range.from < 1)
        throw Refusal(fmt::format("From {} is below 1!", range.from));
    if (range.to > nScene)
        throw Refusal(fmt::format("To {} is more than NScene {}!", range.to, nScene));
    // After the To check, passing this also keeps From within NScene, and with From >= 1 it makes
    // picked() at least 1.
    if (range.from > range.to)
        throw Refusal(fmt::format("From {} is more than To {}!", range.from, range.to));
    if (range.step < 1)
        throw Refusal(fmt::format("Step {} is below 1!", range.step));
    return range;
}

TQZHeader PickedHeader(const TQZHeader& h, const SceneRange& range)
{
    TQZHeader picked = h;
    picked.NScene = range.picked();
    // The new first scene is input scene From, which is index From - 1 counted from Time0.
    picked.Time0 = SceneTime(h.Time0, range.from - 1, h.Dt);
    picked.Dt = TimeStep(h.Dt, range.step);
    return picked;
}

} // namespace

RunOutcome PickUpScenes(const FileOpPaths& paths, const SceneRangeDialog& dialog, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1});

    QZReader input(paths.input1);
    const TQZHeader& h = input.header();
    const std::optional<SceneRangeTexts> texts = dialog(h);
    if (!texts)
        return RunOutcome::Nothing;
    const SceneRange range = ReadSceneRange(*texts, h.NScene);

    const std::vector<double> sizes = input.readSizes();
    SceneBuffers scene = BuffersForReading(input);
    QZWriter output(paths.output, input.width());
    output.writeHeader(PickedHeader(h, range));
    output.writeSizes(sizes);

    // One loop over the skipped lead-in and the picked scenes, each with its own bar:
    // m x 100 / To while skipping, Step x (From / Step + m - 1) x 100 / To while picking.
    const int skipped = range.from - 1;
    // From 3, To 10, Step 3: steps 1 and 2 reach 1 and 2, then the three picks reach 3, 6 and 9
    // out of 10.
    const auto position = [&](int k) {
        const std::int64_t reached =
            k <= skipped ? k : std::int64_t{range.step} * (range.from / range.step + k - skipped - 1);
        return DefaultPosition(reached, range.to);
    };
    return RunSceneLoop(output, ctx, CaptionOf(FileOperation::PickUpScenes), skipped + range.picked(),
                        position, [&](int k) {
        if (k <= skipped) {
            input.skipScenes(1);
            return;
        }
        // The first pick needs no skip, because the lead-in leaves the reader at scene From.
        if (k > skipped + 1)
            input.skipScenes(range.step - 1);  // the scenes between the previous pick and this one
        input.readScene(scene.atoms, scene.bonds);
        output.writeScene(scene.atoms, scene.bonds);
    });
}

} // namespace rv
