/*
 * Maps a radio item index to one file operation, runs it with the given paths and run context, and
 * returns that operation's outcome.
 */
#include "app/FileOperations.h"

#include "dialogs/MolSelectUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "fileops/CombineQZFiles.h"
#include "fileops/ConnectQZFiles.h"
#include "fileops/ConvertQZWidth.h"
#include "fileops/PickUpMolecules.h"
#include "fileops/PickUpScenes.h"
#include "fileops/WritePositionFile.h"

namespace rv::ui {

RunOutcome RunFileOperation(int item, const FileOpPaths& paths, FileOperationDialogs dialogs, const RunContext& ctx)
{
    switch (item) {
    case 0:
        return ConnectQZFiles(paths, ctx);
    case 1:
        return CombineQZFiles(paths, ctx);
    case 2:
        // The range question receives the header that the operation passes in, and only its scene
        // count reaches the dialog; the molecule question likewise gets only the molecule count.
        return PickUpScenes(
            paths, [&](const TQZHeader& h) { return dialogs.scenes.AskRange(h.NScene); }, ctx);
    case 3:
        return PickUpMolecules(
            paths, [&](const TQZHeader& h) { return dialogs.molecules.AskMolecules(h.NMol); }, ctx);
    case 4:
        return WritePositionFile(paths, ctx);
    case 5:
        return ConvertQZWidth(paths, ctx);
    default:
        return RunOutcome::Nothing;
    }
}

} // namespace rv::ui
