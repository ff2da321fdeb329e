#include "qtsupport/WindowLook.h"

#include <QFontMetrics>
#include <QWidget>

namespace rv::ui {

QFont WindowFont()
{
    constexpr int CharacterHeight = 15;
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Today's sans-serif faces run wider than the captions' fixed controls
    // allow at this height ("Mask File:" in 80 pixels with its box).
    font.setStretch(QFont::SemiCondensed);
    // The character height is the font's line height (ascent and descent),
    // so take the largest pixel size whose lines still fit into 15 pixels.
    for (int pixels = CharacterHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= CharacterHeight)
            break;
    }
    return font;
}

void UseWindowLook(QWidget& window)
{
    window.setFont(WindowFont());
}

} // namespace rv::ui
