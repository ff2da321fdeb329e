#pragma once
// The little square of a colour that the legend, the colour filter and the
// plots' key show beside a code.
#include "viewer/core/Palette.h"

#include <QIcon>

namespace rv::view {

// A square of the colour with a grey border, so white shows on white too.
QIcon Swatch(Rgb colour);

} // namespace rv::view
