/*
 * A fixed-size modal dialog with one line field plus OK and Cancel. AskMolecules fills the field
 * with the list of all molecules, runs the dialog and returns the edited text only when OK
 * accepted it.
 */
#include "dialogs/MolSelectUnit.h"

#include "fileops/MoleculeList.h"
#include "qtsupport/PlacedControls.h"
#include "qtsupport/WindowLook.h"

#include <QLineEdit>
#include <QPushButton>

namespace rv::ui {

TMolSelectForm::TMolSelectForm(QWidget* parent) : QDialog(parent)
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Molecular Select"));
    setFixedSize(260, 95);

    MolEdit = PlaceField(this, QStringLiteral("MolEdit"), {15, 15, 230, 23}, QString(),
                         QStringLiteral("Molecule numbers: single numbers and ranges like 5-9, separated by "
                                        "commas, no blanks around \"-\" (1-10,15,20-30)"));
    OKButton = PlaceButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), {45, 55, 75, 25});
    // As the default button, OK is pressed by Enter in the field.
    OKButton->setDefault(true);
    CancelButton = PlaceButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), {140, 55, 75, 25});
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The field holds the focus when the dialog opens.
    MolEdit->setFocus();
}

std::optional<std::string> TMolSelectForm::AskMolecules(std::int32_t nMol)
{
    MolEdit->setText(QString::fromStdString(AllMoleculesList(nMol)));
    // exec blocks until OK accepts or Cancel, Escape or the close button rejects; only Accepted
    // returns the text, unchecked.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return MolEdit->text().toStdString();
}

} // namespace rv::ui
