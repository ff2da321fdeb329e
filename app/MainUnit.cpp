/*
 * Runs the main window: a tab control with the Make QZ and File Processing pages, buttons that
 * toggle the header and size tool windows beside it, and the two runs, MakeQZ and the selected
 * file operation. attachWindows has to be called before any button, drop or show reaches the
 * window, because the handlers use the attached windows and progress without checks. A RunGuard
 * spans each run, disabling input and setting running_, which closing, dropping and a second click
 * consult. Closing during a run asks whether to stop, then closes once the run has ended.
 */
#include "app/MainUnit.h"

#include "app/FileProcessPage.h"
#include "app/HeaderUnit.h"
#include "app/MakeQZPage.h"
#include "app/core/FileRouting.h"
#include "common/Errors.h"
#include "dialogs/EditSizeUnit.h"
#include "dialogs/MolSelectUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "fileops/RunFileOperation.h"
#include "make/MakePage.h"
#include "make/MakeQZ.h"
#include "qtsupport/DroppedFiles.h"
#include "qtsupport/MessageBoxNotices.h"
#include "qtsupport/WindowLook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace rv::ui {

namespace {

// geometry() is in the parent widget's coordinates. DropFiles compares these places with a drop
// point shifted onto the active page.
FieldPlace PlaceOf(const QWidget& field)
{
    const QRect place = field.geometry();
    return {place.left(), place.top(), place.width(), place.height()};
}

} // namespace

// Keeps a second run from starting and the windows' input from reaching
// the run while it goes on; only the progress window stays usable.
class TMainForm::RunGuard {
public:
    // The focused widget is captured before disabling takes focus away; the QPointer turns to null
    // if that widget is destroyed during the run.
    explicit RunGuard(TMainForm& form) : form_(form), focused_(form.focusWidget())
    {
        form_.running_ = true;
        form_.setWindowsEnabled(false);
    }
    ~RunGuard()
    {
        form_.setWindowsEnabled(true);
        form_.running_ = false;
        if (form_.quitAfterRun_) {
            // After the handler that ran has reported what it has to say.
            QTimer::singleShot(0, &form_, &QWidget::close);
            return;
        }
        // Disabling took the focus away; Enter in the field runs again.
        if (focused_)
            focused_->setFocus();
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    TMainForm& form_;
    QPointer<QWidget> focused_;
};

// The command-line arguments are only stored here and are taken on the first show.
TMainForm::TMainForm(MakePage& page, Notices& notices, DesktopShell& shell, FileDialogs& dialogs,
                     std::vector<std::string> arguments, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page), notices_(notices), shell_(shell),
      arguments_(std::move(arguments))
{
    UseWindowLook(*this);
    setWindowTitle(QString::fromUtf8(AppTitle));
    setFixedSize(490, 500);
    placeOnScreen({150, 100});
    setAcceptDrops(true);
    // Kept as a callable so that closeEvent asks through it; the default answer is No.
    askStopAndQuit_ = [this] {
        return QMessageBox::question(this, QString::fromUtf8(AppTitle),
                                     QStringLiteral("A run is going on. Stop it and quit?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(0, 0, 490, 500);
    PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 20px; }"));
    // Built on the window, so that their labels measure the window's font.
    MakeQZTabSheet = new TMakeQZTabSheet(page_, notices_, dialogs, this);
    MakeQZTabSheet->setObjectName(QStringLiteral("MakeQZTabSheet"));
    FileProcessTabSheet = new TFileProcessTabSheet(dialogs, this);
    FileProcessTabSheet->setObjectName(QStringLiteral("FileProcessTabSheet"));
    PageControl->addTab(MakeQZTabSheet, QStringLiteral("Make QZ"));
    PageControl->addTab(FileProcessTabSheet, QStringLiteral("File Processing"));
    PageControl->setCurrentWidget(MakeQZTabSheet);

    connect(MakeQZTabSheet->HeaderTypeButton, &QPushButton::clicked, this, &TMainForm::HeaderTypeButtonClick);
    connect(MakeQZTabSheet->EditSizeButton, &QPushButton::clicked, this, &TMainForm::EditSizeButtonClick);
    connect(MakeQZTabSheet->MakeQZButton, &QPushButton::clicked, this, &TMainForm::MakeQZButtonClick);
    connect(FileProcessTabSheet->RunButton, &QPushButton::clicked, this, &TMainForm::RunButtonClick);
    // Switching to File Processing hides the header window and the size window.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == FileProcessTabSheet)
            FileProcessTabSheetShow();
    });
}

void TMainForm::placeOnScreen(WindowCorner wanted)
{
    // The frame's size is known only once shown; the window's own stands in.
    const QRect area = screen()->availableGeometry();
    // The wanted corner is passed with the window's size and the screen's free area, and the
    // window moves to the corner that comes back.
    const WindowCorner corner =
        PlaceWindow(wanted, width(), height(), {area.left(), area.top(), area.width(), area.height()});
    move(corner.x, corner.y);
}

void TMainForm::attachWindows(THeaderForm& header, TEditSizeForm& editSize, Progress& progress,
                              TSceneSelectForm& sceneSelect, TMolSelectForm& molSelect)
{
    headerForm_ = &header;
    editSizeForm_ = &editSize;
    progress_ = &progress;
    sceneSelectForm_ = &sceneSelect;
    molSelectForm_ = &molSelect;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // shown_ keeps the command line from being taken again when the window is shown a second time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    RunHandler(notices_, [&] {
        // TakeCommandLine fills both models, and only a FileProcessing answer switches the page.
        if (TakeCommandLine(arguments_, page_, FileProcessTabSheet->model()) == StartPage::FileProcessing)
            PageControl->setCurrentWidget(FileProcessTabSheet);
    });
    // The keys start at the first control of the page's tab order.
    if (PageControl->currentWidget() == MakeQZTabSheet)
        MakeQZTabSheet->PosFileEdit->setFocus();
    else if (QAbstractButton* item = FileProcessTabSheet->ProcessButtons->checkedButton())
        item->setFocus();
}

void TMainForm::toggleBeside(QWidget& window, int down)
{
    if (window.isVisible()) {
        window.hide();
        return;
    }
    // The window opens beside the main frame's right edge, down pixels lower. With the main window
    // at (150,100) and a frame 500 wide, the size window goes to (650,230).
    window.move(x() + frameGeometry().width(), y() + down);
    window.show();
}

void TMainForm::HeaderTypeButtonClick()
{
    toggleBeside(*headerForm_, 0);
}

void TMainForm::EditSizeButtonClick()
{
    toggleBeside(*editSizeForm_, 130);
}

void TMainForm::FileProcessTabSheetShow()
{
    headerForm_->hide();
    editSizeForm_->hide();
}

void TMainForm::setWindowsEnabled(bool on)
{
    PageControl->setEnabled(on);
    headerForm_->setEnabled(on);
    editSizeForm_->setEnabled(on);
}

void TMainForm::MakeQZButtonClick()
{
    // A click that arrives while a run is going on is ignored.
    if (running_)
        return;
    RunHandler(notices_, [&] {
        // The run works on the texts as they are now, whatever happens to
        // the windows meanwhile.
        const MakeInputs inputs = page_.inputs();
        // The inputs are copied before the guard exists, so a failure reading them starts nothing.
        // The guard is destroyed first when the lambda ends, re-enabling the windows before
        // RunHandler reports.
        RunGuard guard(*this);
        // MakeQZ returns the default colour it ended with, and that colour is stored on the page
        // for the next run.
        page_.setDefaultColor(
            MakeQZ(inputs, page_.defaultColor(), RunContext{*progress_, shell_, notices_}).defaultColor);
    });
}

void TMainForm::RunButtonClick()
{
    if (running_)
        return;
    RunHandler(notices_, [&] {
        const FileProcessModel& sheet = FileProcessTabSheet->model();
        // The paths are copied out of the model before the windows are disabled.
        const FileOpPaths paths = sheet.paths();
        const FileOperationDialogs dialogs{
            [this](const TQZHeader& h) { return sceneSelectForm_->AskRange(h.NScene); },
            [this](const TQZHeader& h) { return molSelectForm_->AskMolecules(h.NMol); }};
        RunGuard guard(*this);
        RunFileOperation(sheet.selected(), paths, dialogs, RunContext{*progress_, shell_, notices_});
    });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A run stops at its next scene and the program ends after it, if the
    // user wants that; its output keeps the scenes written.
    if (running_) {
        // The close is refused while running, and the question is asked only once because
        // quitAfterRun_ stays set. Stopping is requested through progress_, and RunGuard posts the
        // close after the run ends.
        event->ignore();
        if (!quitAfterRun_ && askStopAndQuit_()) {
            quitAfterRun_ = true;
            progress_->requestStop();
        }
        return;
    }
    QWidget::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags are refused during a run, matching DropFiles.
    if (!running_ && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFiles(*event->mimeData());
    event->acceptProposedAction();
    DropFiles(paths, event->position().toPoint());
}

void TMainForm::DropFiles(const std::vector<std::string>& paths, QPoint point)
{
    // A run takes no new files; it reads what it was started with.
    if (paths.empty() || running_)
        return;
    // The point in the coordinates of the active page.
    const QPoint onPage = point - PageControl->currentWidget()->mapTo(this, QPoint(0, 0));
    // For example, a page placed at (0,22) in the window turns a drop at (100,222) into (100,200).
    const PagePoint at{onPage.x(), onPage.y()};
    RunHandler(notices_, [&] {
        if (PageControl->currentWidget() == MakeQZTabSheet) {
            // The two field places let the routing tell where the drop landed, and setup files
            // among the paths go to the header window's LoadSetup.
            DropOnMakePage(page_, paths, at,
                           {PlaceOf(*MakeQZTabSheet->MaskFileEdit), PlaceOf(*MakeQZTabSheet->QZFileEdit)},
                           [this](const std::string& setup) { headerForm_->LoadSetup(setup); });
        } else {
            TFileProcessTabSheet& sheet = *FileProcessTabSheet;
            // This page's routing gets the places of the second input and output fields and no
            // setup loader.
            DropOnFileProcessPage(sheet.model(), paths, at,
                                  {PlaceOf(*sheet.InputFile2Edit), PlaceOf(*sheet.OutputFileEdit)});
        }
    });
}

} // namespace rv::ui
