#pragma once
// The progress window: a bar from 0 to 100 and "Cancel". Its visibility is
// the stop signal of the run that shows it; "Cancel" and the title bar's
// close button only hide it, and so does Escape.
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace rv::ui {

class TProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;
    QPushButton* CancelButton;

protected:
    // Escape cancels like the button.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void CancelButtonClick();
};

} // namespace rv::ui
