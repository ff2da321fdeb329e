#pragma once
// Where a finished QZ file goes at the end of a run: the one rule both
// programs follow, whichever way they start other programs.
#include "common/RunContext.h"

#include <optional>
#include <string>
#include <vector>

namespace rv {

// Starts other programs for the hand-off; each front end has its own way.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Runs a program (found on PATH unless the name holds a "/") to its end:
    // what it wrote on its standard output when it ended with status 0,
    // else nothing.
    virtual std::optional<std::string> ask(const std::vector<std::string>& command) = 0;
    // Starts a program and lets it run on its own; false when it did not start.
    virtual bool start(const std::vector<std::string>& command) = 0;
};

// Shows a finished QZ file: with the desktop's application for QZ files
// when the desktop knows the file as one and has such an application, else
// with the qzview installed in `programFolder` (the folder of the running
// program), else a notice says that no viewer was found.
void HandToViewer(const std::string& path, const std::string& programFolder, Launcher& launcher,
                  Notices& notices);

} // namespace rv
