/*
 * Builds the File Processing page in fixed positions and binds it both ways to its
 * FileProcessModel. Typing and radio selection are written into the model. The model's change
 * listener then calls showModel, which copies the texts, the checked item and the second input's
 * enabled state back to the widgets. Each browse button fills its field through a file dialog, and
 * that text reaches the model by the same textChanged path as typing.
 */
#include "app/FileProcessPage.h"

#include "app/OpenDialog.h"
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
    for (const FileOperationFacts& facts : FileOperationTable) {
        // The operation's enum value serves as both row and button id, so item() and idToggled map
        // straight back to it; row 2, for instance, sits at y = 8 + 42 = 50.
        const int row = static_cast<int>(facts.operation);
        auto* item = new QRadioButton(QString::fromUtf8(facts.item.data(), static_cast<qsizetype>(facts.item.size())),
                                      ProcessRadioGroup);
        item->setGeometry(8, 8 + 21 * row, 200, 19);
        ProcessButtons->addButton(item, row);
    }

    PlaceLabel(this, QStringLiteral("Input File 1:"), 8, 204);
    InputFile1Edit = placeField(FileProcessField::InputFile1, QStringLiteral("InputFile1Edit"), {88, 200, 350, 23});
    InputFile1Button = PlaceButton(this, QStringLiteral("InputFile1Button"), QStringLiteral("..."), {440, 199, 20, 25});
    PlaceLabel(this, QStringLiteral("Input File 2:"), 8, 254);
    InputFile2Edit = placeField(FileProcessField::InputFile2, QStringLiteral("InputFile2Edit"), {88, 250, 350, 23});
    InputFile2Button = PlaceButton(this, QStringLiteral("InputFile2Button"), QStringLiteral("..."), {440, 249, 20, 25});
    PlaceLabel(this, QStringLiteral("Output File:"), 8, 304);
    OutputFileEdit = placeField(FileProcessField::OutputFile, QStringLiteral("OutputFileEdit"), {88, 300, 350, 23});
    OutputFileButton = PlaceButton(this, QStringLiteral("OutputFileButton"), QStringLiteral("..."), {440, 299, 20, 25});
    RunButton = PlaceButton(this, QStringLiteral("RunButton"), QStringLiteral("Run"), {203, 430, 75, 25});
    setDefaultButton(RunButton);

    // The group is one tab stop, at its selected item.
    QList<QWidget*> inTabOrder;
    for (QAbstractButton* item : ProcessButtons->buttons())
        inTabOrder << item;
    inTabOrder << InputFile1Edit << InputFile1Button << InputFile2Edit << InputFile2Button << OutputFileEdit
               << OutputFileButton << RunButton;
    // Each pair links a widget to the next, so the tab chain runs through the items, then the
    // fields with their buttons, then Run; unchecked items drop out of it through their focus
    // policy.
    for (qsizetype i = 1; i < inTabOrder.size(); ++i)
        setTabOrder(inTabOrder[i - 1], inTabOrder[i]);

    // The listener is installed before the first showModel, so every later model change, from any
    // source, redraws the page.
    model_.setChangeListener([this] { showModel(); });
    showModel();

    // A selection by pointer or arrow keys checks an item, whichever way.
    connect(ProcessButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // An exclusive group toggles two buttons on each change, and only the newly checked one
        // selects.
        if (checked)
            model_.select(static_cast<FileOperation>(id));
    });
    connect(InputFile1Button, &QPushButton::clicked, this, &TFileProcessTabSheet::InputFile1ButtonClick);
    connect(InputFile2Button, &QPushButton::clicked, this, &TFileProcessTabSheet::InputFile2ButtonClick);
    connect(OutputFileButton, &QPushButton::clicked, this, &TFileProcessTabSheet::OutputFileButtonClick);
}

QLineEdit* TFileProcessTabSheet::placeField(FileProcessField which, const QString& name, QRect place)
{
    QLineEdit* edit = PlaceField(this, name, place, QString());
    // Stored by its enum value so that field() can find it later.
    fields_[static_cast<std::size_t>(which)] = edit;
    // Emitted only when the text really changes, typed or set.
    connect(edit, &QLineEdit::textChanged, this,
            [this, which](const QString& text) { model_.setText(which, text.toStdString()); });
    return edit;
}

QAbstractButton* TFileProcessTabSheet::item(FileOperation operation) const
{
    return ProcessButtons->button(static_cast<int>(operation));
}

void TFileProcessTabSheet::showModel()
{
    for (FileProcessField which : {FileProcessField::InputFile1, FileProcessField::InputFile2,
                                   FileProcessField::OutputFile}) {
        const QString text = QString::fromStdString(model_.text(which));
        // Setting only a differing text leaves the cursor of a field being typed in where it is
        // and sends no textChanged back into the model.
        if (field(which)->text() != text)
            field(which)->setText(text);
    }
    // The item is checked first because keepTabStopAtSelectedItem reads isChecked.
    item(model_.selected())->setChecked(true);
    keepTabStopAtSelectedItem();
    InputFile2Edit->setEnabled(model_.input2Enabled());
    InputFile2Button->setEnabled(model_.input2Enabled());
}

void TFileProcessTabSheet::keepTabStopAtSelectedItem()
{
    // The arrow keys move between the items; a click still focuses one.
    for (QAbstractButton* item : ProcessButtons->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TFileProcessTabSheet::chooseInto(FileProcessField which)
{
    // A cancelled dialog returns an empty optional and leaves the field as it was; a chosen file
    // goes through textChanged into the model.
    const auto chosen = dialogs_.ask(window(), OpenDialogQuestion(OpenFileType::QZ, field(which)->text()));
    if (chosen)
        field(which)->setText(*chosen);
}

void TFileProcessTabSheet::InputFile1ButtonClick()
{
    chooseInto(FileProcessField::InputFile1);
}

void TFileProcessTabSheet::InputFile2ButtonClick()
{
    chooseInto(FileProcessField::InputFile2);
}

void TFileProcessTabSheet::OutputFileButtonClick()
{
    chooseInto(FileProcessField::OutputFile);
}

} // namespace rv::ui
