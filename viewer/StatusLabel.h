#pragma once
// A one-line text at the right of the status bar that leaves the bar's
// messages room: it asks for half the bar's width at most and shows what of
// its text fits there, cut short with "...".
#include <QLabel>

class QStatusBar;

namespace rv::view {

class StatusLabel : public QLabel {
    Q_OBJECT

public:
    // Added to the bar's right end.
    explicit StatusLabel(QStatusBar* bar);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWhatFits();

    QString full_;
};

} // namespace rv::view
