#pragma once
// The name File > Export proposes for what it writes, from the QZ file's
// name and the scenes: "run_scene0020.png" for one scene's picture,
// "run_scenes0001-0020.mp4" for a range, "run.png" for a numbered sequence
// (the numbers are put in after the name).
#include <string>

namespace rv::view {

// `first` == `last` names one scene; `numbered` leaves the scenes out.
std::string ProposedExportName(const std::string& qzPath, int first, int last, const std::string& extension,
                               bool numbered = false);

} // namespace rv::view
