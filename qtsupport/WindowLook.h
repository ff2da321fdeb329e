#pragma once
// What every window of the program shares: the application title and the
// one font of 15-pixel character height.
#include <QFont>

class QWidget;

namespace rv::ui {

inline constexpr char AppTitle[] = "RE Vedudod Ver.1.03";

// A proportional sans-serif font whose lines are 15 pixels high.
QFont WindowFont();

// Gives a window the shared font; its controls inherit it.
void UseWindowLook(QWidget& window);

} // namespace rv::ui
