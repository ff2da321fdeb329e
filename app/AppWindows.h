#pragma once
// The program's six windows, created once in their order and kept until the
// end: the main window, the header layout window (which loads the start-up
// setup file as it is created), the progress window, the size window and the
// scene and molecule dialogs. This is also where the windows are bound to
// the one Make page model they share.
#include "common/RunContext.h"
#include "make/MakePage.h"

#include <memory>
#include <string>
#include <vector>

namespace rv::ui {

class FileDialogs;
class TEditSizeForm;
class THeaderForm;
class TMainForm;
class TMolSelectForm;
class TProgressForm;
class TSceneSelectForm;
class WindowProgress;

// What the windows ask of the desktop: message boxes, opening files with
// their applications, file dialogs.
struct DesktopServices {
    Notices& notices;
    DesktopShell& shell;
    FileDialogs& dialogs;
};

class AppWindows {
public:
    // `arguments` without the program's name; `executablePath` names the
    // program file.
    AppWindows(std::vector<std::string> arguments, std::string executablePath, DesktopServices services);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    MakePage Page;
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<THeaderForm> HeaderForm;
    std::unique_ptr<TProgressForm> ProgressForm;
    std::unique_ptr<TEditSizeForm> EditSizeForm;
    std::unique_ptr<TSceneSelectForm> SceneSelectForm;
    std::unique_ptr<TMolSelectForm> MolSelectForm;

private:
    // Shows the model in every window that exists by now.
    void showModel();

    std::unique_ptr<WindowProgress> progress_;
};

} // namespace rv::ui
