/*
 * Makes a 16 by 16 icon filled with the colour and outlined in grey.
 */
#include "viewer/Swatch.h"

#include <QPainter>
#include <QPixmap>

namespace rv::view {

QIcon Swatch(Rgb colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(colour.r, colour.g, colour.b));
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace rv::view
