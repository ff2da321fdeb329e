#include "qtsupport/PlacedControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rv::ui {

QLabel* PlaceLabel(QWidget* page, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, page);
    // As wide as its text and as high as a line, so that it stays clear of
    // the field below it.
    label->setGeometry(x, y, label->sizeHint().width(), label->fontMetrics().height());
    return label;
}

QLineEdit* PlaceField(QWidget* page, const QString& name, QRect place, const QString& text, const QString& hint)
{
    auto* field = new QLineEdit(text, page);
    field->setCursorPosition(0);  // a text wider than the field shows its start
    field->setObjectName(name);
    field->setGeometry(place);
    // A dropped file goes to the window's drop rules, never pasted as text.
    field->setAcceptDrops(false);
    if (!hint.isEmpty())
        field->setToolTip(hint);
    return field;
}

QPushButton* PlaceButton(QWidget* page, const QString& name, const QString& caption, QRect place)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(true);
    return button;
}

} // namespace rv::ui
