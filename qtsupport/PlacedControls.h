#pragma once
// Controls at fixed places of a page or window: nothing stretches.
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rv::ui {

// A label whose top-left corner is at x, y, as wide as its text.
QLabel* PlaceLabel(QWidget* page, const QString& text, int x, int y);
// A one-line field with an object name and an optional tool tip; it takes
// no drops itself.
QLineEdit* PlaceField(QWidget* page, const QString& name, QRect place, const QString& text,
                      const QString& hint = QString());
// A button that takes Enter itself while it has the focus.
QPushButton* PlaceButton(QWidget* page, const QString& name, const QString& caption, QRect place);

} // namespace rv::ui
