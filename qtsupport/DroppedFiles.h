#pragma once
// The files of a drop, as the window's drop rules take them.
#include <string>
#include <vector>

class QMimeData;

namespace rv::ui {

// The local files among the dropped URLs, in their order; other URLs are
// passed over.
std::vector<std::string> DroppedFiles(const QMimeData& data);

} // namespace rv::ui
