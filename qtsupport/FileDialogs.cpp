/*
 * Asks one file question with a QFileDialog set up from FileQuestion: the mode, the filters, the
 * chosen filter and a preset name. The dialog is sized to suit the screen and run modally, and the
 * result is the first chosen file or nothing.
 */
#include "qtsupport/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

namespace rv::ui {

std::optional<QString> QtFileDialogs::ask(QWidget* parent, const FileQuestion& question)
{
    QFileDialog dialog(parent);
    const bool save = question.kind == FileQuestion::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts names of files that do not exist, for opening as well as for saving.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(question.filters);
    // An index outside the list leaves Qt's own choice of filter.
    if (question.filter >= 0 && question.filter < question.filters.size())
        dialog.selectNameFilter(question.filters[question.filter]);
    if (!question.preset.isEmpty()) {
        const QFileInfo preset(question.preset);
        // The preset's folder is used only if it exists, but its file name is filled in either
        // way.
        if (preset.dir().exists())
            dialog.setDirectory(preset.dir());
        dialog.selectFile(preset.fileName());
    }
    // Qt's own size cuts the columns of the file list.
    const QSize room = dialog.screen()->availableGeometry().size();
    // On an available area of 1280 x 800 the bound is 1152 x 720, so the dialog is 900 x 560. On
    // 800 x 600 it becomes 720 x 540.
    dialog.resize(QSize(900, 560).boundedTo(QSize(room.width() * 9 / 10, room.height() * 9 / 10)));
    // Cancelling, or accepting with nothing chosen, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace rv::ui
