#pragma once
// Hands a finished file to a viewer by the hand-off's rule (the desktop's
// application for QZ files, else the qzview beside the program), starting
// programs with QProcess; what goes wrong is said in a message box.
#include "common/RunContext.h"

#include <string>

namespace rv::ui {

class DesktopServicesShell : public DesktopShell {
public:
    // `programFolder`: the folder of the running program's file.
    DesktopServicesShell(Notices& notices, std::string programFolder);
    void open(const std::string& path) override;

private:
    Notices& notices_;
    std::string programFolder_;
};

} // namespace rv::ui
