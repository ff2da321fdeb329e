#include "app/FileProcessPage.h"

#include "dialogs/PlacedControls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rv::ui {

TFileProcessTabSheet::TFileProcessTabSheet(QWidget* parent) : TDefaultButtonPage(parent)
{
    ProcessRadioGroup = new QGroupBox(this);
    ProcessRadioGroup->setObjectName(QStringLiteral("ProcessRadioGroup"));
    ProcessRadioGroup->setGeometry(120, 20, 217, 140);
    ProcessButtons = new QButtonGroup(this);
    const char* items[] = {"Connect continuous QZs", "Combine QZs",     "Pick up scenes from QZ",
                           "Pick up molecules from QZ", "QZ to pos. file", "QZ16 <--> QZ32"};
    for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(items[i]), ProcessRadioGroup);
        item->setGeometry(8, 8 + 21 * i, 200, 19);
        ProcessButtons->addButton(item, i);
    }
    ProcessButtons->button(0)->setChecked(true);

    PlaceLabel(this, QStringLiteral("Input File 1:"), 8, 204);
    InputFile1Edit = PlaceField(this, QStringLiteral("InputFile1Edit"), {88, 200, 350, 23}, QString());
    InputFile1Button = PlaceButton(this, QStringLiteral("InputFile1Button"), QStringLiteral("..."), {440, 199, 20, 25});
    PlaceLabel(this, QStringLiteral("Input File 2:"), 8, 254);
    InputFile2Edit = PlaceField(this, QStringLiteral("InputFile2Edit"), {88, 250, 350, 23}, QString());
    InputFile2Button = PlaceButton(this, QStringLiteral("InputFile2Button"), QStringLiteral("..."), {440, 249, 20, 25});
    PlaceLabel(this, QStringLiteral("Output File:"), 8, 304);
    OutputFileEdit = PlaceField(this, QStringLiteral("OutputFileEdit"), {88, 300, 350, 23}, QString());
    OutputFileButton = PlaceButton(this, QStringLiteral("OutputFileButton"), QStringLiteral("..."), {440, 299, 20, 25});
    RunButton = PlaceButton(this, QStringLiteral("RunButton"), QStringLiteral("Run"), {203, 430, 75, 25});
    setDefaultButton(RunButton);

    QWidget* const inTabOrder[] = {ProcessButtons->button(0), InputFile1Edit, InputFile1Button, InputFile2Edit,
                                   InputFile2Button, OutputFileEdit, OutputFileButton, RunButton};
    for (std::size_t i = 1; i < std::size(inTabOrder); ++i)
        setTabOrder(inTabOrder[i - 1], inTabOrder[i]);
}

} // namespace rv::ui
