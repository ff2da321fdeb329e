#pragma once
// What the window tests share on top of the Qt-free test support: the
// recording desktop services (so that no test waits for a person), files in a
// temporary folder, the progress window watched, and small helpers to drive
// widgets and answer modal windows.
#include "app/AppWindows.h"
#include "app/FileProcessPage.h"
#include "app/HeaderUnit.h"
#include "app/MainUnit.h"
#include "app/MakeQZPage.h"
#include "common/RunContext.h"
#include "dialogs/EditSizeUnit.h"
#include "dialogs/WindowProgress.h"
#include "qtsupport/FileDialogs.h"
#include "setup/ui/LayoutListBox.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <QApplication>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QMimeData;
class QWidget;

namespace rv::ui::test {

// Answers file questions from a queue and keeps them; a null text or no
// answer left is a cancel.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> ask(QWidget* parent, const FileQuestion& question) override;
    std::deque<QString> answers;
    std::vector<FileQuestion> asked;
};

struct Desktop {
    rv::test::RecordingNotices notices;
    rv::test::RecordingShell shell;
    ScriptedFileDialogs dialogs;
    DesktopServices services() { return {notices, shell, dialogs}; }
};

// A temporary folder with files written into it.
class Folder {
public:
    // The file `name` in the folder; an empty name gives the folder itself.
    std::string path(const QString& name) const;
    // Writes the bytes of `text` as they are and returns the path.
    std::string write(const QString& name, const QByteArray& text) const;
    QByteArray read(const QString& name) const;
    // The executable's path the windows derive setup names from: a program
    // file in this folder.
    std::string executable() const { return path(QStringLiteral("revedudod")); }

private:
    rv::test::TempDir dir_;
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

// The progress window as the program uses it, recording each run's caption
// and steps, with a click on "Cancel" while step `cancelDuring` runs (0:
// never) and a hook in every step and every breath.
class WatchedProgress : public Progress {
public:
    explicit WatchedProgress(TProgressForm& form, int cancelDuring = 0);
    void begin(const std::string& caption) override;
    bool step(int percent) override;
    void breathe() override;
    void end() override { window_.end(); }
    void requestStop() override { window_.requestStop(); }

    std::vector<std::string> captions;
    int steps = 0;
    std::function<void(int)> duringStep;
    int breaths = 0;  // while a run waited for its threads
    std::function<void()> duringBreath;

private:
    TProgressForm& form_;
    WindowProgress window_;
    int cancelDuring_;
};

// Runs `answer` on the modal window of kind Window once `exec` has shown it.
template <class Window>
void WhenShown(std::function<void(Window&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        QVERIFY2(window, "no modal window of the expected kind");
        answer(*window);
    });
}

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
