#pragma once
// The "File Processing" page: the six operations in a radio group, the two
// input fields, the output field and "Run". The page keeps its fields'
// rules; "Run" is the main window's, which runs the selected operation.
#include "app/DefaultButtonPage.h"
#include "runframe/RunFrame.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace rv::ui {

class FileDialogs;

class TFileProcessTabSheet : public TDefaultButtonPage {
    Q_OBJECT
public:
    explicit TFileProcessTabSheet(FileDialogs& dialogs, QWidget* parent = nullptr);

    // The index of the selected item, -1 when none is.
    int selectedItem() const;
    // The three path fields exactly as typed.
    FileOpPaths paths() const;

    QGroupBox* ProcessRadioGroup;
    QButtonGroup* ProcessButtons;  // the six items by index
    QLineEdit* InputFile1Edit;
    QPushButton* InputFile1Button;
    QLineEdit* InputFile2Edit;
    QPushButton* InputFile2Button;
    QLineEdit* OutputFileEdit;
    QPushButton* OutputFileButton;
    QPushButton* RunButton;

private slots:
    void ProcessRadioGroupClick();
    void InputFile1EditChange();
    void InputFile1ButtonClick();
    void InputFile2ButtonClick();
    void OutputFileButtonClick();

private:
    void keepTabStopAtSelectedItem();
    // Asks for a QZ file with the field's text preset and puts the answer there.
    void chooseInto(QLineEdit* field);

    FileDialogs& dialogs_;
};

} // namespace rv::ui
