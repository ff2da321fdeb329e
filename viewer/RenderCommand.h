#pragma once
// qzview FILE --render OUT.png or OUT.mp4: draws scenes to PNG files or a
// movie and returns the exit status (0 done, 1 refused or failed).
#include "viewer/core/ViewerOptions.h"

namespace rv::view {

int RunRender(const ViewerOptions& options);

} // namespace rv::view
