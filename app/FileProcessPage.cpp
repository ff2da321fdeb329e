#include "app/FileProcessPage.h"

#include "app/OpenDialog.h"
#include "common/Paths.h"
#include "qtsupport/PlacedControls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rv::ui {

TFileProcessTabSheet::TFileProcessTabSheet(FileDialogs& dialogs, QWidget* parent)
    : TDefaultButtonPage(parent), dialogs_(dialogs)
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

    // The group is one tab stop, at its selected item.
    QList<QWidget*> inTabOrder;
    for (QAbstractButton* item : ProcessButtons->buttons())
        inTabOrder << item;
    inTabOrder << InputFile1Edit << InputFile1Button << InputFile2Edit << InputFile2Button << OutputFileEdit
               << OutputFileButton << RunButton;
    for (qsizetype i = 1; i < inTabOrder.size(); ++i)
        setTabOrder(inTabOrder[i - 1], inTabOrder[i]);
    keepTabStopAtSelectedItem();

    // A selection by pointer or arrow keys checks an item, whichever way.
    connect(ProcessButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        keepTabStopAtSelectedItem();
        ProcessRadioGroupClick();
    });
    // Emitted only when the text really changes, typed or set.
    connect(InputFile1Edit, &QLineEdit::textChanged, this, &TFileProcessTabSheet::InputFile1EditChange);
    connect(InputFile1Button, &QPushButton::clicked, this, &TFileProcessTabSheet::InputFile1ButtonClick);
    connect(InputFile2Button, &QPushButton::clicked, this, &TFileProcessTabSheet::InputFile2ButtonClick);
    connect(OutputFileButton, &QPushButton::clicked, this, &TFileProcessTabSheet::OutputFileButtonClick);
}

int TFileProcessTabSheet::selectedItem() const
{
    return ProcessButtons->checkedId();
}

FileOpPaths TFileProcessTabSheet::paths() const
{
    return {InputFile1Edit->text().toStdString(), InputFile2Edit->text().toStdString(),
            OutputFileEdit->text().toStdString()};
}

void TFileProcessTabSheet::keepTabStopAtSelectedItem()
{
    // The arrow keys move between the items; a click still focuses one.
    for (QAbstractButton* item : ProcessButtons->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TFileProcessTabSheet::ProcessRadioGroupClick()
{
    // Only connecting and combining read a second input; its text stays.
    const int item = selectedItem();
    const bool twoInputs = item == 0 || item == 1;
    InputFile2Edit->setEnabled(twoInputs);
    InputFile2Button->setEnabled(twoInputs);
}

void TFileProcessTabSheet::InputFile1EditChange()
{
    // Empty fields start in the folder of Input File 1, also while Input
    // File 2 is disabled; a field that holds text keeps it.
    const QString folder = QString::fromStdString(FileFolder(InputFile1Edit->text().toStdString()));
    for (QLineEdit* field : {InputFile2Edit, OutputFileEdit}) {
        if (field->text().isEmpty())
            field->setText(folder);
    }
}

void TFileProcessTabSheet::chooseInto(QLineEdit* field)
{
    const auto chosen = dialogs_.ask(window(), OpenDialogQuestion(OpenFileType::QZ, field->text()));
    if (chosen)
        field->setText(*chosen);
}

void TFileProcessTabSheet::InputFile1ButtonClick()
{
    chooseInto(InputFile1Edit);
}

void TFileProcessTabSheet::InputFile2ButtonClick()
{
    chooseInto(InputFile2Edit);
}

void TFileProcessTabSheet::OutputFileButtonClick()
{
    chooseInto(OutputFileEdit);
}

} // namespace rv::ui
