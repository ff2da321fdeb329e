/*
 * Builds the Change Header Type tool window and keeps it a view of the shared MakePage. Its lists,
 * buttons and check box turn into calls on the page's HeaderLayout, while setup loading, saving
 * and dropped files act on the page itself. Every such action goes through act, which reports what
 * the action throws through the notices. act then redraws the lists, the Region Center box and the
 * position file's head preview from the model. FormCreate, called after construction, loads the
 * start-up setup.
 */
#include "app/HeaderUnit.h"

#include "app/core/FileRouting.h"
#include "make/MakePage.h"
#include "qtsupport/DroppedFiles.h"
#include "qtsupport/FileDialogs.h"
#include "qtsupport/MessageBoxNotices.h"
#include "qtsupport/PlacedControls.h"
#include "qtsupport/WindowLook.h"
#include "setup/SetupFile.h"
#include "setup/ui/LayoutListBox.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>

namespace rv::ui {

namespace {

// One filter serves both the open dialog and the save dialog.
const QString SetupFilter = QStringLiteral("INI File (*.ini)");

} // namespace

// layout_ is bound once to page.layout() and used for every list action, so the page has to
// outlive this window.
THeaderForm::THeaderForm(MakePage& page, Notices& notices, FileDialogs& dialogs, std::string executablePath,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool), page_(page), layout_(page.layout()), notices_(notices), dialogs_(dialogs),
      executablePath_(std::move(executablePath))
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Change Header Type"));
    setFixedSize(370, 500);
    setAcceptDrops(true);

    PlaceLabel(this, QStringLiteral("Header Oder"), 10, 8);
    HeaderListBox = new TLayoutListBox(LayoutList::Header, this);
    HeaderListBox->setObjectName(QStringLiteral("HeaderListBox"));
    HeaderListBox->setGeometry(10, 28, 140, 220);

    RightButton = PlaceButton(this, QStringLiteral("RightButton"), QStringLiteral("->"), {160, 95, 50, 25});
    LeftButton = PlaceButton(this, QStringLiteral("LeftButton"), QStringLiteral("<-"), {160, 145, 50, 25});

    PlaceLabel(this, QStringLiteral("NonHeader"), 220, 8);
    NonHeaderListBox = new TLayoutListBox(LayoutList::NonHeader, this);
    NonHeaderListBox->setObjectName(QStringLiteral("NonHeaderListBox"));
    NonHeaderListBox->setGeometry(220, 28, 140, 220);

    Center0CheckBox = new QCheckBox(QStringLiteral("Region Center: (0,0,0)"), this);
    Center0CheckBox->setObjectName(QStringLiteral("Center0CheckBox"));
    Center0CheckBox->setGeometry(10, 258, 200, 17);

    PlaceLabel(this, QStringLiteral("Pos. File"), 10, 284);
    PosHeaderRichEdit = new QPlainTextEdit(this);
    PosHeaderRichEdit->setObjectName(QStringLiteral("PosHeaderRichEdit"));
    PosHeaderRichEdit->setGeometry(10, 303, 350, 150);
    PosHeaderRichEdit->setReadOnly(true);
    PosHeaderRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    PosHeaderRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PosHeaderRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PosHeaderRichEdit->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    // Refusing drops here lets a file dropped on the preview go on to the window's own dropEvent.
    PosHeaderRichEdit->setAcceptDrops(false);

    OpenSetupButton = PlaceButton(this, QStringLiteral("OpenSetupButton"), QStringLiteral("Open Setup"), {80, 465, 90, 25});
    SaveSetupButton = PlaceButton(this, QStringLiteral("SaveSetupButton"), QStringLiteral("Save Setup"), {200, 465, 90, 25});

    setTabOrder(HeaderListBox, RightButton);
    setTabOrder(RightButton, LeftButton);
    setTabOrder(LeftButton, NonHeaderListBox);
    setTabOrder(NonHeaderListBox, Center0CheckBox);
    setTabOrder(Center0CheckBox, OpenSetupButton);
    setTabOrder(OpenSetupButton, SaveSetupButton);

    connect(RightButton, &QPushButton::clicked, this, &THeaderForm::RightButtonClick);
    connect(LeftButton, &QPushButton::clicked, this, &THeaderForm::LeftButtonClick);
    connect(Center0CheckBox, &QCheckBox::clicked, this, &THeaderForm::Center0CheckBoxClick);
    connect(OpenSetupButton, &QPushButton::clicked, this, &THeaderForm::OpenSetupButtonClick);
    connect(SaveSetupButton, &QPushButton::clicked, this, &THeaderForm::SaveSetupButtonClick);
    // Both lists get the same three handlers. The captured role tells the layout which list acted,
    // and for drops also which list receives the entry.
    for (TLayoutListBox* box : {HeaderListBox, NonHeaderListBox}) {
        const LayoutList role = box->role();
        connect(box, &TLayoutListBox::entrySelected, this, [this, role](int index) {
            act([&] { layout_.select(role, index); });
        });
        connect(box, &TLayoutListBox::entryDropped, this, [this, role](LayoutList source, int index) {
            act([&] { layout_.drop(source, role, index); });
        });
        connect(box, &TLayoutListBox::layoutKey, this, [this, role](LayoutKey key, bool shift) {
            act([&] { layout_.keyDown(role, key, shift); });
        });
    }
    showModel();
}

TLayoutListBox* THeaderForm::listBox(LayoutList which) const
{
    return which == LayoutList::Header ? HeaderListBox : NonHeaderListBox;
}

template <class Action>
void THeaderForm::act(Action&& action)
{
    // showModel runs even when the action failed, so the window shows whatever state the model was
    // left in.
    RunHandler(notices_, action);
    showModel();
}

void THeaderForm::showModel()
{
    for (LayoutList which : {LayoutList::Header, LayoutList::NonHeader})
        listBox(which)->showEntries(layout_.entries(which), layout_.selected(which));
    Center0CheckBox->setChecked(layout_.regionCenter());

    const std::vector<std::string>& preview = page_.headPreview();
    // Comparing with the last shown copy keeps the scroll position while the preview is unchanged,
    // for example when only a list selection moves. A new preview starts at the top left.
    if (preview != shownPreview_) {
        QStringList lines;
        for (const std::string& line : preview)
            lines << QString::fromStdString(line);
        PosHeaderRichEdit->setPlainText(lines.join(QLatin1Char('\n')));
        PosHeaderRichEdit->verticalScrollBar()->setValue(0);
        PosHeaderRichEdit->horizontalScrollBar()->setValue(0);
        shownPreview_ = preview;
    }
}

void THeaderForm::RightButtonClick()
{
    act([&] { layout_.moveRight(); });
}

void THeaderForm::LeftButtonClick()
{
    act([&] { layout_.moveLeft(); });
}

void THeaderForm::Center0CheckBoxClick(bool checked)
{
    act([&] { layout_.setRegionCenter(checked); });
}

void THeaderForm::LoadSetup(const std::string& path)
{
    // Qualified because this member's own name hides the free function.
    act([&] { rv::LoadSetup(path, page_); });
}

void THeaderForm::FormCreate(const std::vector<std::string>& arguments)
{
    const StartupSetup setup = StartupSetupFile(executablePath_, arguments);
    // Without a setup file of its own the program starts with its built-in settings.
    std::error_code error;
    // A setup file named on the command line is loaded even if it is missing, so its failure is
    // reported. The default file is loaded only if it is found to exist, and an error while
    // checking counts as not existing.
    if (setup.named || std::filesystem::exists(setup.path, error))
        LoadSetup(setup.path);
}

std::string THeaderForm::setupFileName() const
{
    return DefaultSetupPath(executablePath_);
}

void THeaderForm::OpenSetupButtonClick()
{
    // The dialog opens on the default setup path derived from the program file.
    const auto chosen = dialogs_.ask(this, {FileQuestion::Kind::Open, {SetupFilter}, 0,
                                            QString::fromStdString(setupFileName())});
    if (chosen)
        LoadSetup(chosen->toStdString());
}

void THeaderForm::SaveSetupButtonClick()
{
    // On a fresh account the setup folder does not exist yet, and a dialog
    // would open in the current folder instead; a folder that cannot be made
    // shows as the file that cannot be created.
    const std::string preset = setupFileName();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(preset).parent_path(), error);
    const auto chosen = dialogs_.ask(this, {FileQuestion::Kind::Save, {SetupFilter}, 0, QString::fromStdString(preset)});
    if (chosen)
        act([&] { SaveSetup(chosen->toStdString(), page_); });
}

void THeaderForm::DropFiles(const std::vector<std::string>& paths)
{
    act([&] {
        // A setup file that cannot be read is reported and the next file taken.
        DropOnHeaderWindow(page_, paths, [this](const std::string& setup) {
            // Each setup file runs in its own RunHandler, so one unreadable file is reported
            // without stopping the rest; the outer act redraws once at the end.
            RunHandler(notices_, [&] { rv::LoadSetup(setup, page_); });
        });
    });
}

void THeaderForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; which files are setup files is decided only after the
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void THeaderForm::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFiles(*event->mimeData());
    event->acceptProposedAction();
    DropFiles(paths);
}

} // namespace rv::ui
