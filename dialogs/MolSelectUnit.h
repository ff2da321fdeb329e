#pragma once
// The molecule dialog of "Pick up molecules from QZ": the caller fills the
// field with "1-" and the molecule count, shows it modally and reads the
// field on OK.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rv::ui {

class TMolSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolSelectForm(QWidget* parent = nullptr);

    QLineEdit* MolEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

} // namespace rv::ui
