#pragma once
// The "File Processing" page: the six operations in a radio group, the two
// input fields, the output field and "Run", bound to the page's model.
// Selecting and typing go into the model, whose rules run; the page then
// shows the model's texts and enabled states. "Run" is the main window's,
// which runs the selected operation.
#include "app/DefaultButtonPage.h"
#include "app/core/FileProcessModel.h"

#include <array>

class QAbstractButton;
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

    FileProcessModel& model() { return model_; }
    const FileProcessModel& model() const { return model_; }

    // The radio item of an operation.
    QAbstractButton* item(FileOperation operation) const;
    QLineEdit* field(FileProcessField which) const { return fields_[static_cast<std::size_t>(which)]; }

    QGroupBox* ProcessRadioGroup;
    QButtonGroup* ProcessButtons;  // the six items, by their operation
    QLineEdit* InputFile1Edit;
    QPushButton* InputFile1Button;
    QLineEdit* InputFile2Edit;
    QPushButton* InputFile2Button;
    QLineEdit* OutputFileEdit;
    QPushButton* OutputFileButton;
    QPushButton* RunButton;

private slots:
    void InputFile1ButtonClick();
    void InputFile2ButtonClick();
    void OutputFileButtonClick();

private:
    QLineEdit* placeField(FileProcessField which, const QString& name, QRect place);
    // Shows the model's texts, selected item and enabled states.
    void showModel();
    void keepTabStopAtSelectedItem();
    // Asks for a QZ file with the field's text preset and puts the answer there.
    void chooseInto(FileProcessField which);

    FileProcessModel model_;
    FileDialogs& dialogs_;
    std::array<QLineEdit*, 3> fields_{};
};

} // namespace rv::ui
