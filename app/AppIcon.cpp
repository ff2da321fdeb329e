/*
 * Paints the program's icon into one transparent pixmap for each of seven square sizes and gathers
 * them in a single QIcon. Each pixmap shows three shaded discs joined by grey bonds. DrawIcon
 * works in a 64-unit square that the painter scales to the pixel size, so every size shares one
 * set of coordinates.
 */
#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace rv::ui {

namespace {

struct Atom {
    QPointF centre;  // in a 64-unit square
    qreal radius;
    QColor colour;
};

QPixmap DrawIcon(int size)
{
    constexpr Atom atoms[] = {
        {{15, 46}, 12, QColor(0x2f, 0x6f, 0xd8)},
        {{49, 46}, 11, QColor(0xd8, 0x3a, 0x2f)},
        {{32, 15}, 11, QColor(0x2f, 0xb0, 0x5a)},
    };
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One unit becomes size/64 pixels. At size 16 the scale is 0.25, so the first atom's radius of
    // 12 becomes 3 pixels.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(atoms[0].centre, atoms[1].centre);
    painter.drawLine(atoms[1].centre, atoms[2].centre);
    painter.drawLine(atoms[2].centre, atoms[0].centre);

    painter.setPen(Qt::NoPen);
    for (const Atom& atom : atoms) {
        const QPointF light = atom.centre - QPointF(atom.radius / 3, atom.radius / 3);
        QRadialGradient shade(atom.centre, atom.radius, light);
        shade.setColorAt(0, atom.colour.lighter(170));
        shade.setColorAt(1, atom.colour.darker(130));
        painter.setBrush(shade);
        painter.drawEllipse(atom.centre, atom.radius, atom.radius);
    }
    return pixmap;
}

} // namespace

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(DrawIcon(size));
    return icon;
}

} // namespace rv::ui
