#pragma once
// The main window's one file-open dialog, shared by every "..." button of
// both pages: the file types "Dat Files", "QZ Files" and "All Files", the
// button's type selected and its field's text preset.
#include "qtsupport/FileDialogs.h"

namespace rv::ui {

enum class OpenFileType { Dat, QZ };

FileQuestion OpenDialogQuestion(OpenFileType type, const QString& preset);

} // namespace rv::ui
