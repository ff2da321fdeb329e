#include "app/core/FileProcessModel.h"

#include "common/Paths.h"

namespace rv {

void FileProcessModel::select(FileOperation operation)
{
    if (operation == selected_)
        return;
    selected_ = operation;
    changed();
}

void FileProcessModel::setText(FileProcessField field, const std::string& text)
{
    if (texts_[Index(field)] == text)
        return;
    texts_[Index(field)] = text;
    if (field == FileProcessField::InputFile1)
        InputFile1EditChange();
    changed();
}

void FileProcessModel::InputFile1EditChange()
{
    // Empty fields start in the folder of Input File 1, also while Input
    // File 2 is disabled; a field that holds text keeps it.
    const std::string folder = FileFolder(text(FileProcessField::InputFile1));
    for (FileProcessField field : {FileProcessField::InputFile2, FileProcessField::OutputFile}) {
        if (text(field).empty())
            texts_[Index(field)] = folder;
    }
}

FileOpPaths FileProcessModel::paths() const
{
    return {text(FileProcessField::InputFile1), text(FileProcessField::InputFile2),
            text(FileProcessField::OutputFile)};
}

void FileProcessModel::changed()
{
    if (listener_)
        listener_();
}

} // namespace rv
