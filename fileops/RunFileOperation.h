#pragma once
// Runs one of the six file operations by its row of the table, on the three
// paths of the File Processing page (or qztool's arguments).
#include "common/RunContext.h"
#include "fileops/FileOperationTable.h"
#include "fileops/PickUpMolecules.h"
#include "fileops/PickUpScenes.h"
#include "runframe/RunFrame.h"

namespace rv {

// The questions that picking scenes and picking molecules ask once their
// input is open; the other operations ask none.
struct FileOperationDialogs {
    SceneRangeDialog scenes;
    MoleculeDialog molecules;
};

RunOutcome RunFileOperation(FileOperation operation, const FileOpPaths& paths, const FileOperationDialogs& dialogs,
                            const RunContext& ctx);

} // namespace rv
