#pragma once
// What the window tests share: recording stand-ins for message boxes, the
// desktop and file dialogs (so that no test waits for a person), files in a
// temporary folder, and small helpers to drive widgets.
#include "app/AppWindows.h"
#include "app/FileProcessPage.h"
#include "app/MainUnit.h"
#include "app/MakeQZPage.h"
#include "common/RunContext.h"
#include "dialogs/EditSizeUnit.h"
#include "qtsupport/FileDialogs.h"
#include "setup/ui/HeaderUnit.h"
#include "setup/ui/LayoutListBox.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QMimeData;
class QWidget;

namespace rv::ui::test {

class RecordingNotices : public Notices {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

class RecordingShell : public DesktopShell {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

// Answers file questions from a queue and keeps them; a null text or no
// answer left is a cancel.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> ask(QWidget* parent, const FileQuestion& question) override;
    std::deque<QString> answers;
    std::vector<FileQuestion> asked;
};

struct Desktop {
    RecordingNotices notices;
    RecordingShell shell;
    ScriptedFileDialogs dialogs;
    DesktopServices services() { return {notices, shell, dialogs}; }
};

// A temporary folder with files written into it.
class Folder {
public:
    Folder();
    std::string path(const QString& name) const;
    // Writes the bytes of `text` as they are and returns the path.
    std::string write(const QString& name, const QByteArray& text) const;
    QByteArray read(const QString& name) const;
    // The executable's path the windows derive setup names from: a program
    // file in this folder.
    std::string executable() const { return path(QStringLiteral("revedudod")); }

private:
    QTemporaryDir dir_;
};

// The program's windows on recording desktop services, with a temporary
// folder that holds the executable's place (no setup file there unless a
// test writes one).
class Program {
public:
    Program() = default;
    // Creates the six windows with these arguments and shows the main window.
    void start(std::vector<std::string> arguments = {});

    Folder folder;
    Desktop desktop;
    std::unique_ptr<AppWindows> windows;

    MakePage& page() { return windows->Page; }
    TMainForm& main();
    TMakeQZTabSheet& make();
    TFileProcessTabSheet& fileProcess();
    THeaderForm& header();
    TEditSizeForm& editSize();
};

// Types into a field as the user would: select all, then the keys of `text`
// (an empty text deletes the selection).
void TypeInto(QLineEdit* field, const QString& text);

// The texts of a list's entries, top to bottom.
QStringList Entries(const QListWidget& list);

// A setup file's text: the lines, each ended by CR LF.
QByteArray SetupText(const QStringList& lines);

// Delivers a drag that enters the window of `widget` at `point` (in the
// widget's coordinates) and drops there, through the window as the window
// system does, so that the child under the point gets it first; true when
// the drop was taken. The window must be shown.
bool DeliverDrop(QWidget* widget, QPoint point, const QMimeData* data);

// What the desktop's file manager drags: the files as URLs and as text.
QMimeData* FileDropData(const QStringList& paths);

} // namespace rv::ui::test
