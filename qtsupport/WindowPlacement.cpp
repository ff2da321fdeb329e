#include "qtsupport/WindowPlacement.h"

#include <algorithm>

namespace rv::ui {
namespace {

// One axis: the window's extent `size` from `wanted`, kept within
// [first, first + room) where it can be.
int PlaceOnAxis(int wanted, int size, int first, int room)
{
    const int last = std::max(first, first + room - size);
    return std::clamp(wanted, first, last);
}

} // namespace

WindowCorner PlaceWindow(WindowCorner wanted, int width, int height, const ScreenArea& area)
{
    return {PlaceOnAxis(wanted.x, width, area.left, area.width),
            PlaceOnAxis(wanted.y, height, area.top, area.height)};
}

} // namespace rv::ui
