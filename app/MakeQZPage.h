#pragma once
// The "Make QZ" page: its fields, check boxes and buttons at their places,
// bound to the Make page model. Typing and clicking go into the model, whose
// rules run; the page then shows the model's texts, checks and enabled
// states. The three "..." buttons ask for files here; the other buttons are
// the main window's.
#include "app/DefaultButtonPage.h"
#include "make/MakePage.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rv::ui {

class FileDialogs;

class TMakeQZTabSheet : public TDefaultButtonPage {
    Q_OBJECT
public:
    TMakeQZTabSheet(MakePage& page, Notices& notices, FileDialogs& dialogs, QWidget* parent = nullptr);

    // Shows the model's texts, check states and enabled states.
    void showPage();

    QLineEdit* field(MakeField which) const { return fields_[static_cast<std::size_t>(which)]; }

    QLineEdit* PosFileEdit;
    QPushButton* PosFileButton;
    QLineEdit* MolTypeEdit;
    QLineEdit* NMolEdit;
    QLineEdit* NMol1Edit;
    QLineEdit* NMol2Edit;
    QLineEdit* NBondEdit;
    QLineEdit* NSceneEdit;
    QLineEdit* Vlx1Edit;
    QLineEdit* Vlx2Edit;
    QLineEdit* Vly1Edit;
    QLineEdit* Vly2Edit;
    QLineEdit* Vlz1Edit;
    QLineEdit* Vlz2Edit;
    QLineEdit* Time0Edit;
    QLineEdit* DtEdit;
    QPushButton* HeaderTypeButton;
    QPushButton* EditSizeButton;
    QLineEdit* ColorEdit;
    QLineEdit* BondLength11Edit;
    QLineEdit* BondLength12Edit;
    QLineEdit* BondLength22Edit;
    QCheckBox* CalcBondCheckBox;
    QCheckBox* MaskFileCheckBox;
    QLineEdit* MaskFileEdit;
    QPushButton* MaskFileButton;
    QLineEdit* QZFileEdit;
    QPushButton* QZFileButton;
    QCheckBox* QZ32CheckBox;
    QPushButton* MakeQZButton;

private slots:
    void PosFileButtonClick();
    void MaskFileButtonClick();
    void QZFileButtonClick();

private:
    QLineEdit* placeField(MakeField which, const QString& name, QRect place, const QString& hint = QString());
    QCheckBox* placeCheckBox(MakeCheck which, const QString& name, const QString& caption, QRect place);
    QWidget* control(MakeControl which) const;
    // Runs one action on the model and reports what escapes it; the model's
    // change listener shows the result.
    template <class Action>
    void act(Action&& action);

    MakePage& page_;
    Notices& notices_;
    FileDialogs& dialogs_;
    std::array<QLineEdit*, MakeFieldCount> fields_{};
    std::array<QCheckBox*, 3> checks_{};
};

} // namespace rv::ui
