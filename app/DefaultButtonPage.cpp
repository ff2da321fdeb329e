/*
 * Clicks the page's default button when Enter or Return reaches the page. Other keys, and Enter
 * while no button is set or the button is disabled, go on to QWidget.
 */
#include "app/DefaultButtonPage.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rv::ui {

void TDefaultButtonPage::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    button->setDefault(true);
}

void TDefaultButtonPage::keyPressEvent(QKeyEvent* event)
{
    // Fields and check boxes leave Enter to their page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && defaultButton_ && defaultButton_->isEnabled()) {
        defaultButton_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rv::ui
