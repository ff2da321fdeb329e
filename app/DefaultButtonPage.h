#pragma once
// A page with a default button: Enter pressed in a field or on a check box
// of the page clicks it while it is enabled. A focused button takes Enter
// for itself.
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace rv::ui {

class TDefaultButtonPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setDefaultButton(QPushButton* button);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
};

} // namespace rv::ui
