/*
 * Builds the Make QZ page's controls at fixed pixel places and keeps them in step with the
 * MakePage model. Each field and check box is stored in an array indexed by its MakeField or
 * MakeCheck value. Each one is wired so that only user edits and clicks reach the model, each
 * through act so that an escaping error becomes a notice. showPage then pulls every text, check
 * state and enabled state back from the model, and that is how values set by the model's rules
 * appear. The constructor must fill both arrays before its final showPage call, since showPage
 * reads every entry.
 */
#include "app/MakeQZPage.h"

#include "app/OpenDialog.h"
#include "qtsupport/MessageBoxNotices.h"
#include "qtsupport/PlacedControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace rv::ui {

namespace {

// The %1 slot takes the axis and bound, giving for example "Reageon Size (X Minimum)" as the hint
// of Vlx1Edit.
const QString RegionHint = QStringLiteral("Reageon Size (%1)");

} // namespace

TMakeQZTabSheet::TMakeQZTabSheet(MakePage& page, Notices& notices, FileDialogs& dialogs, QWidget* parent)
    : TDefaultButtonPage(parent), page_(page), notices_(notices), dialogs_(dialogs)
{
    // Created in tab order.
    PosFileEdit = placeField(MakeField::PosFile, QStringLiteral("PosFileEdit"), {90, 20, 350, 23});
    PosFileButton = PlaceButton(this, QStringLiteral("PosFileButton"), QStringLiteral("..."), {440, 19, 20, 25});
    MolTypeEdit = placeField(MakeField::MolType, QStringLiteral("MolTypeEdit"), {105, 70, 50, 23},
                             QStringLiteral("Number of Atoms in Molecule (0 for Different Molecules)"));
    NMolEdit = placeField(MakeField::NMol, QStringLiteral("NMolEdit"), {235, 70, 50, 23},
                          QStringLiteral("Number of Total Molecules"));
    // Read-only, so textEdited never fires for it and the model's NMol text reaches the field only
    // through PlaceField and showPage.
    NMolEdit->setReadOnly(true);
    NMolEdit->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    NMol1Edit = placeField(MakeField::NMol1, QStringLiteral("NMol1Edit"), {305, 70, 50, 23},
                           QStringLiteral("Number of Molecules (Color by Number of Bonds)"));
    NMol2Edit = placeField(MakeField::NMol2, QStringLiteral("NMol2Edit"), {375, 70, 50, 23},
                           QStringLiteral("Number of Molecules (Color by Mask File)"));
    NBondEdit = placeField(MakeField::NBond, QStringLiteral("NBondEdit"), {105, 100, 50, 23},
                           QStringLiteral("Number of Total Bonds"));
    NSceneEdit = placeField(MakeField::NScene, QStringLiteral("NSceneEdit"), {235, 100, 50, 23},
                            QStringLiteral("Number of Scenes"));
    Vlx1Edit = placeField(MakeField::Vlx1, QStringLiteral("Vlx1Edit"), {105, 135, 60, 23}, RegionHint.arg("X Minimum"));
    Vlx2Edit = placeField(MakeField::Vlx2, QStringLiteral("Vlx2Edit"), {235, 135, 60, 23}, RegionHint.arg("X Maximum"));
    Vly1Edit = placeField(MakeField::Vly1, QStringLiteral("Vly1Edit"), {105, 165, 60, 23}, RegionHint.arg("Y Minimum"));
    Vly2Edit = placeField(MakeField::Vly2, QStringLiteral("Vly2Edit"), {235, 165, 60, 23}, RegionHint.arg("Y Maximum"));
    Vlz1Edit = placeField(MakeField::Vlz1, QStringLiteral("Vlz1Edit"), {105, 195, 60, 23}, RegionHint.arg("Z Minimum"));
    Vlz2Edit = placeField(MakeField::Vlz2, QStringLiteral("Vlz2Edit"), {235, 195, 60, 23}, RegionHint.arg("Z Maximum"));
    Time0Edit = placeField(MakeField::Time0, QStringLiteral("Time0Edit"), {105, 230, 70, 23},
                           QStringLiteral("Initial Time [ps]"));
    DtEdit = placeField(MakeField::Dt, QStringLiteral("DtEdit"), {235, 230, 60, 23}, QStringLiteral("Time Step [ps]"));
    // HeaderTypeButton has no MakeControl case in control(), so showPage never changes its enabled
    // state.
    HeaderTypeButton = PlaceButton(this, QStringLiteral("HeaderTypeButton"), QStringLiteral("Change Header Type"),
                                   {320, 140, 145, 25});
    EditSizeButton = PlaceButton(this, QStringLiteral("EditSizeButton"), QStringLiteral("Edit Size"), {353, 180, 78, 25});
    ColorEdit = placeField(MakeField::Color, QStringLiteral("ColorEdit"), {420, 230, 50, 23},
                           QStringLiteral("Default Color of Mol. 2"));
    BondLength11Edit = placeField(MakeField::BondLength11, QStringLiteral("BondLength11Edit"), {190, 280, 60, 23},
                                  QStringLiteral("Bond Length (between Molecular 1 and Molecular 1)"));
    // The 1-2 and 2-2 bond lengths get no hint; only the "(1-2)" and "(2-2)" labels beside them
    // name them.
    BondLength12Edit = placeField(MakeField::BondLength12, QStringLiteral("BondLength12Edit"), {300, 280, 60, 23});
    BondLength22Edit = placeField(MakeField::BondLength22, QStringLiteral("BondLength22Edit"), {410, 280, 60, 23});
    CalcBondCheckBox = placeCheckBox(MakeCheck::CalcBond, QStringLiteral("CalcBondCheckBox"),
                                     QStringLiteral("Calculate Bond Only Once"), {144, 310, 193, 17});
    MaskFileCheckBox = placeCheckBox(MakeCheck::MaskFile, QStringLiteral("MaskFileCheckBox"),
                                     QStringLiteral("Mask File:"), {5, 353, 80, 17});
    MaskFileEdit = placeField(MakeField::MaskFile, QStringLiteral("MaskFileEdit"), {90, 350, 350, 23});
    MaskFileButton = PlaceButton(this, QStringLiteral("MaskFileButton"), QStringLiteral("..."), {440, 349, 20, 25});
    QZFileEdit = placeField(MakeField::QZFile, QStringLiteral("QZFileEdit"), {90, 380, 350, 23});
    QZFileButton = PlaceButton(this, QStringLiteral("QZFileButton"), QStringLiteral("..."), {440, 379, 20, 25});
    QZ32CheckBox = placeCheckBox(MakeCheck::QZ32, QStringLiteral("QZ32CheckBox"), QStringLiteral("QZ32 Format"),
                                 {189, 410, 105, 17});
    MakeQZButton = PlaceButton(this, QStringLiteral("MakeQZButton"), QStringLiteral("Make QZ"), {209, 435, 75, 25});
    setDefaultButton(MakeQZButton);

    // NMolEdit is left out, so Tab goes from MolTypeEdit straight to NMol1Edit.
    QWidget* const inTabOrder[] = {PosFileEdit, PosFileButton, MolTypeEdit, NMol1Edit, NMol2Edit, NBondEdit,
                                   NSceneEdit, Vlx1Edit, Vlx2Edit, Vly1Edit, Vly2Edit, Vlz1Edit, Vlz2Edit,
                                   Time0Edit, DtEdit, HeaderTypeButton, EditSizeButton, ColorEdit,
                                   BondLength11Edit, BondLength12Edit, BondLength22Edit, CalcBondCheckBox,
                                   MaskFileCheckBox, MaskFileEdit, MaskFileButton, QZFileEdit, QZFileButton,
                                   QZ32CheckBox, MakeQZButton};
    // Starts at 1 to link each widget to the one before it: 29 widgets give 28 setTabOrder calls.
    for (std::size_t i = 1; i < std::size(inTabOrder); ++i)
        setTabOrder(inTabOrder[i - 1], inTabOrder[i]);

    // Static captions with no model binding; NMol1 and NMol2 sit at y 55, against 74 for the rest
    // of their row.
    struct Label {
        const char* text;
        int x, y;
    };
    constexpr Label labels[] = {
        {"Pos. File:", 30, 24}, {"MolType:", 45, 74}, {"NMol:", 190, 74},  {"=", 290, 74},
        {"NMol1", 310, 55},     {"+", 360, 74},       {"NMol2", 380, 55},  {"NBond:", 55, 104},
        {"NScene:", 175, 104},  {"Vlx1:", 65, 139},   {"Vly1:", 65, 169},  {"Vlz1:", 65, 199},
        {"Vlx2:", 195, 139},    {"Vly2:", 195, 169},  {"Vlz2:", 195, 199}, {"Time0:", 55, 234},
        {"Dt:", 205, 234},      {"Default Color:", 320, 234}, {"Bond Length", 60, 284}, {"(1-1)", 150, 284},
        {"(1-2)", 260, 284},    {"(2-2)", 370, 284},  {"QZ File:", 30, 384},
    };
    // The texts are plain ASCII literals, so fromLatin1 reads them unchanged.
    for (const Label& label : labels)
        PlaceLabel(this, QString::fromLatin1(label.text), label.x, label.y);

    // Only the three file buttons are connected on this page.
    connect(PosFileButton, &QPushButton::clicked, this, &TMakeQZTabSheet::PosFileButtonClick);
    connect(MaskFileButton, &QPushButton::clicked, this, &TMakeQZTabSheet::MaskFileButtonClick);
    connect(QZFileButton, &QPushButton::clicked, this, &TMakeQZTabSheet::QZFileButtonClick);
    // PlaceField already set each text; this also sets the check states and enabled states, which
    // until now are the widgets' defaults.
    showPage();
}

QLineEdit* TMakeQZTabSheet::placeField(MakeField which, const QString& name, QRect place, const QString& hint)
{
    // Starts from the model's current text, so the field is right even before the first showPage.
    QLineEdit* edit = PlaceField(this, name, place, QString::fromStdString(page_.text(which)), hint);
    // Indexed by the enum value, so field(which) and showPage find the same widget.
    fields_[static_cast<std::size_t>(which)] = edit;
    // Typing only: the texts that rules set come back through showPage.
    connect(edit, &QLineEdit::textEdited, this, [this, which](const QString& text) {
        // Each keystroke reaches the model, so its rules run per character: typing "12" calls
        // setText with "1", then with "12".
        act([&] { page_.setText(which, text.toStdString()); });
    });
    return edit;
}

QCheckBox* TMakeQZTabSheet::placeCheckBox(MakeCheck which, const QString& name, const QString& caption, QRect place)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setGeometry(place);
    checks_[static_cast<std::size_t>(which)] = box;
    // clicked, unlike toggled, is not emitted by setChecked, so showPage updating the box does not
    // feed the state back into the model.
    connect(box, &QCheckBox::clicked, this, [this, which](bool on) { act([&] { page_.setChecked(which, on); }); });
    return box;
}

// Maps each MakeControl to its widget for showPage's enabled pass. Widgets not listed here, such
// as PosFileEdit or the Vl edits, keep whatever enabled state they have.
QWidget* TMakeQZTabSheet::control(MakeControl which) const
{
    switch (which) {
    case MakeControl::MakeQZButton:
        return MakeQZButton;
    case MakeControl::EditSizeButton:
        return EditSizeButton;
    case MakeControl::ColorEdit:
        return ColorEdit;
    case MakeControl::BondLength11Edit:
        return BondLength11Edit;
    case MakeControl::BondLength12Edit:
        return BondLength12Edit;
    case MakeControl::BondLength22Edit:
        return BondLength22Edit;
    case MakeControl::CalcBondCheckBox:
        return CalcBondCheckBox;
    case MakeControl::MaskFileEdit:
        return MaskFileEdit;
    case MakeControl::MaskFileButton:
        return MaskFileButton;
    }
    return nullptr;
}

template <class Action>
void TMakeQZTabSheet::act(Action&& action)
{
    RunHandler(notices_, action);
}

void TMakeQZTabSheet::showPage()
{
    // Iterates by integer since MakeField is an enum class; each index below MakeFieldCount is
    // read from fields_, so the constructor must have placed it.
    for (int i = 0; i < MakeFieldCount; ++i) {
        const QString text = QString::fromStdString(page_.text(static_cast<MakeField>(i)));
        QLineEdit* field = fields_[static_cast<std::size_t>(i)];
        // Equal texts are skipped so that the field being typed into is left alone: setText would
        // move its cursor to the end and clear its undo history mid-edit.
        if (field->text() != text) {
            field->setText(text);
            field->setCursorPosition(0);  // a number wider than its field shows its start
        }
    }
    // checks_ has exactly these three slots, the ones placeCheckBox filled.
    for (MakeCheck which : {MakeCheck::CalcBond, MakeCheck::MaskFile, MakeCheck::QZ32})
        checks_[static_cast<std::size_t>(which)]->setChecked(page_.checked(which));
    // Every MakeControl's widget is enabled or disabled as the model says, so these controls
    // follow its rules after each change.
    for (int i = 0; i < MakeControlCount; ++i)
        control(static_cast<MakeControl>(i))->setEnabled(page_.enabled(static_cast<MakeControl>(i)));
}

void TMakeQZTabSheet::PosFileButtonClick()
{
    // The dialog starts from the field's current text; a cancelled dialog gives nothing back and
    // the model is left as is.
    const auto chosen = dialogs_.ask(window(), OpenDialogQuestion(OpenFileType::Dat, PosFileEdit->text()));
    if (chosen)
        act([&] { page_.choosePosFile(chosen->toStdString()); });
}

void TMakeQZTabSheet::MaskFileButtonClick()
{
    const auto chosen = dialogs_.ask(window(), OpenDialogQuestion(OpenFileType::Dat, MaskFileEdit->text()));
    // The mask path is set as a plain text, through the same setText call that typing uses.
    if (chosen)
        act([&] { page_.setText(MakeField::MaskFile, chosen->toStdString()); });
}

void TMakeQZTabSheet::QZFileButtonClick()
{
    // The same dialog as for the other two buttons, with the QZ type preselected instead of Dat.
    const auto chosen = dialogs_.ask(window(), OpenDialogQuestion(OpenFileType::QZ, QZFileEdit->text()));
    if (chosen)
        act([&] { page_.setText(MakeField::QZFile, chosen->toStdString()); });
}

} // namespace rv::ui
