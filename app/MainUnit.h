#pragma once
// The main window "RE Vedudod Ver.1.03": the page control with the "Make QZ"
// and "File Processing" pages, the command line, files dropped on it, the
// buttons that show the header layout and size windows beside it, and the
// Make QZ run under the progress window.
#include "common/RunContext.h"
#include "qtsupport/WindowPlacement.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QTabWidget;

namespace rv {
class MakePage;
}

namespace rv::ui {

class FileDialogs;
class TEditSizeForm;
class TFileProcessTabSheet;
class THeaderForm;
class TMakeQZTabSheet;
class TMolSelectForm;
class TSceneSelectForm;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm(MakePage& page, Notices& notices, DesktopShell& shell, FileDialogs& dialogs,
              std::vector<std::string> arguments, QWidget* parent = nullptr);

    // The windows created after this one; a run reports its progress
    // through `progress` (the progress window's).
    void attachWindows(THeaderForm& header, TEditSizeForm& editSize, Progress& progress,
                       TSceneSelectForm& sceneSelect, TMolSelectForm& molSelect);
    // Tests watch the run through their own progress.
    void setProgress(Progress& progress) { progress_ = &progress; }

    // Files dropped on the window, in the shell's order; `point` in the
    // window's client coordinates. Names longer than 259 characters are cut.
    void DropFiles(const std::vector<std::string>& paths, QPoint point);

    bool isRunning() const { return running_; }
    // Asked when the window is closed during a run: true stops the run and
    // quits after it. A message box unless tests answer.
    void setStopAndQuitQuestion(std::function<bool()> ask) { askStopAndQuit_ = std::move(ask); }

    QTabWidget* PageControl;
    TMakeQZTabSheet* MakeQZTabSheet;
    TFileProcessTabSheet* FileProcessTabSheet;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void HeaderTypeButtonClick();
    void EditSizeButtonClick();
    void MakeQZButtonClick();
    void RunButtonClick();
    void FileProcessTabSheetShow();

private:
    class RunGuard;

    void FormShow();
    // Moves the window to `wanted`, or into the screen's free area where it
    // would not fit there.
    void placeOnScreen(WindowCorner wanted);
    // Shows `window` beside this one, `down` pixels lower, or hides it.
    void toggleBeside(QWidget& window, int down);
    void setWindowsEnabled(bool on);

    MakePage& page_;
    Notices& notices_;
    DesktopShell& shell_;
    std::vector<std::string> arguments_;
    THeaderForm* headerForm_ = nullptr;
    TEditSizeForm* editSizeForm_ = nullptr;
    TSceneSelectForm* sceneSelectForm_ = nullptr;
    TMolSelectForm* molSelectForm_ = nullptr;
    Progress* progress_ = nullptr;
    bool shown_ = false;
    bool running_ = false;
    bool quitAfterRun_ = false;
    std::function<bool()> askStopAndQuit_;
};

} // namespace rv::ui
