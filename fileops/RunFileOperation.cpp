/*
 * Sends each file operation to its own function. Only scene and molecule picking are handed a
 * dialog; the others get just the paths and the run context.
 */
#include "fileops/RunFileOperation.h"

#include "fileops/CombineQZFiles.h"
#include "fileops/ConnectQZFiles.h"
#include "fileops/ConvertQZWidth.h"
#include "fileops/WritePositionFile.h"

namespace rv {

RunOutcome RunFileOperation(FileOperation operation, const FileOpPaths& paths, const FileOperationDialogs& dialogs,
                            const RunContext& ctx)
{
    switch (operation) {
    case FileOperation::Connect:
        return ConnectQZFiles(paths, ctx);
    case FileOperation::Combine:
        return CombineQZFiles(paths, ctx);
    case FileOperation::PickUpScenes:
        return PickUpScenes(paths, dialogs.scenes, ctx);
    case FileOperation::PickUpMolecules:
        return PickUpMolecules(paths, dialogs.molecules, ctx);
    case FileOperation::ToPositionFile:
        return WritePositionFile(paths, ctx);
    case FileOperation::ConvertWidth:
        return ConvertQZWidth(paths, ctx);
    }
    // Reached only for a value outside the six handled cases, and then nothing runs.
    return RunOutcome::Nothing;
}

} // namespace rv
