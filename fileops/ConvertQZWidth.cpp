/*
 * Copies a QZ file's header, size table and scenes into the other width, streaming one scene at a
 * time through a single reused buffer. The header is checked against the target width before the
 * writer is constructed.
 */
#include "fileops/ConvertQZWidth.h"

#include "fileops/FileOperationTable.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

namespace rv {

RunOutcome ConvertQZWidth(const FileOpPaths& paths, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1});

    QZReader input(paths.input1);
    // There are exactly two widths: whichever one the input has, the output gets the other.
    const QZWidth outWidth = input.width() == QZWidth::QZ16 ? QZWidth::QZ32 : QZWidth::QZ16;
    const TQZHeader& header = input.header();
    CheckHeaderFits(header, outWidth);

    const std::vector<double> sizes = input.readSizes();
    SceneBuffers scene = BuffersForReading(input);
    QZWriter output(paths.output, outWidth);
    output.writeHeader(header);
    output.writeSizes(sizes);

    return RunSceneLoop(output, ctx, CaptionOf(FileOperation::ConvertWidth), header.NScene, [&](int) {
        input.readScene(scene.atoms, scene.bonds);
        output.writeScene(scene.atoms, scene.bonds);
    });
}

} // namespace rv
