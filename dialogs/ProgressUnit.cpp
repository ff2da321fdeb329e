/*
 * A tool window with a progress bar from 0 to 100 and a Cancel button. The button and the Escape
 * key both lead to CancelButtonClick, which closes the window the same way as the title bar's
 * button.
 */
#include "dialogs/ProgressUnit.h"

#include "qtsupport/PlacedControls.h"
#include "qtsupport/WindowLook.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

namespace rv::ui {

TProgressForm::TProgressForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(320, 90);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(16, 14, 288, 22);

    CancelButton = PlaceButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), {122, 52, 75, 25});
    connect(CancelButton, &QPushButton::clicked, this, &TProgressForm::CancelButtonClick);
}

void TProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here and not passed on, while other keys get QWidget's default handling.
    if (event->key() == Qt::Key_Escape) {
        CancelButtonClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TProgressForm::CancelButtonClick()
{
    close();
}

} // namespace rv::ui
