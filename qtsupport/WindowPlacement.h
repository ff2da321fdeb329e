#pragma once
// Where a window goes on a screen: the pure rule, without Qt, so that a
// table of screens tests it.

namespace rv::ui {

struct ScreenArea {
    int left;
    int top;
    int width;
    int height;
};

struct WindowCorner {
    int x;
    int y;
    bool operator==(const WindowCorner&) const = default;
};

// The top-left corner for a window of `width` x `height` (its frame) that
// asks for `wanted` on a screen whose free area is `area`: `wanted` where
// the window fits there, else moved, each axis on its own, just far enough
// into the area; a window larger than the area starts at its left or top
// edge, so that its title bar and first controls stay on the screen.
WindowCorner PlaceWindow(WindowCorner wanted, int width, int height, const ScreenArea& area);

} // namespace rv::ui
