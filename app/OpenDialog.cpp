/*
 * Builds the open-file question: three filters, with Dat or QZ preselected by type and the field's
 * text preset.
 */
#include "app/OpenDialog.h"

namespace rv::ui {

FileQuestion OpenDialogQuestion(OpenFileType type, const QString& preset)
{
    return {FileQuestion::Kind::Open,
            {QStringLiteral("Dat Files (*.dat)"), QStringLiteral("QZ Files (*.qz)"), QStringLiteral("All Files (*)")},
            type == OpenFileType::Dat ? 0 : 1,
            preset};
}

} // namespace rv::ui
