#pragma once
// The file-open and file-save questions the windows ask. The program asks
// them with Qt's file dialogs; tests answer them without showing anything.
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace rv::ui {

struct FileQuestion {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QStringList filters;  // "Dat Files (*.dat)", ...
    int filter = 0;       // the entry selected when the dialog opens
    QString preset;       // the file name filled in
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen name, or nothing when the user cancels.
    virtual std::optional<QString> ask(QWidget* parent, const FileQuestion& question) = 0;
};

// Resizable dialogs that take names of files that do not exist yet and
// overwrite without asking.
class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> ask(QWidget* parent, const FileQuestion& question) override;
};

} // namespace rv::ui
