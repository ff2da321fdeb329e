/*
 * Holds the full text and shows only what fits in the label, cut short at the right. sizeHint asks
 * for the whole text but at most half the parent's width, and the filter on the status bar asks
 * for a new layout whenever the bar is resized, so that cap follows the bar. resizeEvent then cuts
 * the text again to the width it was given.
 */
#include "viewer/StatusLabel.h"

#include <QEvent>
#include <QStatusBar>

#include <algorithm>

namespace rv::view {

StatusLabel::StatusLabel(QStatusBar* bar) : QLabel(bar)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addPermanentWidget(this);
    // The width asked for follows the bar's.
    bar->installEventFilter(this);
}

void StatusLabel::setFullText(const QString& text)
{
    full_ = text;
    updateGeometry();
    showWhatFits();
}

QSize StatusLabel::sizeHint() const
{
    // A text 900 pixels wide in a 1000-pixel bar gives a hint of 500; parentWidget() is the status
    // bar the label was added to.
    const int whole = fontMetrics().horizontalAdvance(full_) + contentsMargins().left() + contentsMargins().right();
    return {std::min(whole, parentWidget()->width() / 2), QLabel::sizeHint().height()};
}

QSize StatusLabel::minimumSizeHint() const
{
    // A minimum width of zero lets the bar squeeze the label away entirely when its messages need
    // the room.
    return {0, QLabel::minimumSizeHint().height()};
}

bool StatusLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateGeometry();
    return QLabel::eventFilter(watched, event);
}

void StatusLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showWhatFits();
}

void StatusLabel::showWhatFits()
{
    // Cuts to the width inside the margins, so the text shown is never wider than the label can
    // draw.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width()));
}

} // namespace rv::view
