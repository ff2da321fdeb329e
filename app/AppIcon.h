#pragma once
// The program's window icon: three bonded atoms, drawn at the sizes the
// desktop asks for.
#include <QIcon>

namespace rv::ui {

QIcon AppIcon();

} // namespace rv::ui
