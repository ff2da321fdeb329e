#pragma once
// The six operations of the File Processing page by the index of their item
// in the radio group, with the two dialogs that picking scenes and picking
// molecules ask.
#include "common/RunContext.h"
#include "runframe/RunFrame.h"

namespace rv::ui {

class TMolSelectForm;
class TSceneSelectForm;

struct FileOperationDialogs {
    TSceneSelectForm& scenes;
    TMolSelectForm& molecules;
};

// Runs the operation of item `item`, "Connect continuous QZs" (0) to
// "QZ16 <--> QZ32" (5), on the paths; any other index runs nothing.
RunOutcome RunFileOperation(int item, const FileOpPaths& paths, FileOperationDialogs dialogs, const RunContext& ctx);

} // namespace rv::ui
