/*
 * Builds a fixed-size modal dialog with four labelled fields and OK/Cancel, and turns one run of
 * it into the range texts. The constructor lays out the widgets once and wires OK to accept and
 * Cancel to reject. AskRange writes the scene count into the read-only NScene field and into To,
 * runs exec, and copies the texts out only on acceptance, so a reused form keeps From and Step
 * from the previous call.
 */
#include "dialogs/SceneSelectUnit.h"

#include "qtsupport/PlacedControls.h"
#include "qtsupport/WindowLook.h"

#include <QLineEdit>
#include <QPushButton>

namespace rv::ui {

namespace {

// The label sits 4 pixels below the field's top, on the same row offset `top` as its field.
QLineEdit* LabelledField(QWidget* parent, const QString& label, const QString& name, int top, const QString& text)
{
    PlaceLabel(parent, label, 20, top + 4);
    return PlaceField(parent, name, {85, top, 80, 23}, text);
}

} // namespace

TSceneSelectForm::TSceneSelectForm(QWidget* parent) : QDialog(parent)
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Scene Select"));
    setFixedSize(200, 180);

    NSceneEdit = LabelledField(this, QStringLiteral("NScene:"), QStringLiteral("NSceneEdit"), 15, QString());
    // Disabled so the count AskRange writes can only be read.
    NSceneEdit->setEnabled(false);
    FromEdit = LabelledField(this, QStringLiteral("From:"), QStringLiteral("FromEdit"), 45, QStringLiteral("1"));
    ToEdit = LabelledField(this, QStringLiteral("To:"), QStringLiteral("ToEdit"), 75, QString());
    StepEdit = LabelledField(this, QStringLiteral("Step:"), QStringLiteral("StepEdit"), 105, QStringLiteral("1"));

    OKButton = PlaceButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), {20, 142, 75, 25});
    // Pressing Enter in a field triggers OK.
    OKButton->setDefault(true);
    CancelButton = PlaceButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), {105, 142, 75, 25});
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<SceneRangeTexts> TSceneSelectForm::AskRange(std::int32_t nScene)
{
    const QString count = QString::number(nScene);
    NSceneEdit->setText(count);
    // To is reset to the full count on each call: nScene 250 gives To "250", so an untouched OK on
    // first use asks for scenes 1 to 250, step 1.
    ToEdit->setText(count);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return SceneRangeTexts{FromEdit->text().toStdString(), ToEdit->text().toStdString(),
                           StepEdit->text().toStdString()};
}

} // namespace rv::ui
