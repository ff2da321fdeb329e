#pragma once
// The "File Processing" page: the six operations in a radio group, the two
// input fields, the output field and "Run".
#include "app/DefaultButtonPage.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace rv::ui {

class TFileProcessTabSheet : public TDefaultButtonPage {
    Q_OBJECT
public:
    explicit TFileProcessTabSheet(QWidget* parent = nullptr);

    QGroupBox* ProcessRadioGroup;
    QButtonGroup* ProcessButtons;  // the six items by index
    QLineEdit* InputFile1Edit;
    QPushButton* InputFile1Button;
    QLineEdit* InputFile2Edit;
    QPushButton* InputFile2Button;
    QLineEdit* OutputFileEdit;
    QPushButton* OutputFileButton;
    QPushButton* RunButton;
};

} // namespace rv::ui
