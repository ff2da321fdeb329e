#include "app/MainUnit.h"

#include "app/FileOperations.h"
#include "app/FileProcessPage.h"
#include "app/MakeQZPage.h"
#include "common/Errors.h"
#include "common/FileExtension.h"
#include "common/Paths.h"
#include "dialogs/EditSizeUnit.h"
#include "make/MakePage.h"
#include "make/MakeQZ.h"
#include "qtsupport/MessageBoxNotices.h"
#include "qtsupport/WindowLook.h"
#include "setup/ui/ChoosePositionFile.h"
#include "setup/ui/HeaderUnit.h"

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
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace rv::ui {

namespace {

bool HasExtension(const std::string& path, std::string_view extension)
{
    return EqualIgnoringCase(FileExtension(path), extension);
}

// Inside the field's place on its page, all four edges excluded.
bool InsideField(const QWidget& field, QPoint point)
{
    const QRect place = field.geometry();
    return place.left() < point.x() && point.x() < place.left() + place.width() && place.top() < point.y()
        && point.y() < place.top() + place.height();
}

// The shell hands over each dropped name in a buffer of 260 characters,
// the terminating zero included; the names are UTF-8.
std::string CutDroppedName(const std::string& path)
{
    constexpr std::size_t longest = 259;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(path[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > longest)
            return path.substr(0, i);
    }
    return path;
}

} // namespace

// Keeps a second run from starting and the windows' input from reaching
// the run while it goes on; only the progress window stays usable.
class TMainForm::RunGuard {
public:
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

TMainForm::TMainForm(MakePage& page, Notices& notices, DesktopShell& shell, FileDialogs& dialogs,
                     std::vector<std::string> arguments, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page), notices_(notices), shell_(shell),
      arguments_(std::move(arguments))
{
    UseWindowLook(*this);
    setWindowTitle(QString::fromUtf8(AppTitle));
    setFixedSize(490, 500);
    move(150, 100);
    setAcceptDrops(true);
    askStopAndQuit_ = [this] {
        return QMessageBox::question(this, QString::fromUtf8(AppTitle),
                                     QStringLiteral("A run is going on. Stop it and quit?"))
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
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == FileProcessTabSheet)
            FileProcessTabSheetShow();
    });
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
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    RunHandler(notices_, [&] {
        const std::string first = arguments_.empty() ? std::string() : arguments_.front();
        if (HasExtension(first, ".qz")) {
            PageControl->setCurrentWidget(FileProcessTabSheet);
            FileProcessTabSheet->InputFile1Edit->setText(QString::fromStdString(first));
            return;
        }
        for (const std::string& argument : arguments_) {
            // Setup files were taken when the header layout window was created.
            if (!HasExtension(argument, ".ini"))
                ChoosePositionFile(page_, argument);
        }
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
    if (running_)
        return;
    RunHandler(notices_, [&] {
        // The run works on the texts as they are now, whatever happens to
        // the windows meanwhile.
        const MakeInputs inputs = page_.inputs();
        if (inputs.posFile.empty())
            throw Refusal("The \"Pos. File:\" field is empty.");
        if (inputs.qzFile.empty())
            throw Refusal("The \"QZ File:\" field is empty.");
        RunGuard guard(*this);
        MakeQZ(inputs, page_.defaultColor(), RunContext{*progress_, shell_, notices_});
    });
}

void TMainForm::RunButtonClick()
{
    const int item = FileProcessTabSheet->selectedItem();
    if (running_ || item < 0)
        return;
    RunHandler(notices_, [&] {
        const FileOpPaths paths = FileProcessTabSheet->paths();
        RunGuard guard(*this);
        RunFileOperation(item, paths, {*sceneSelectForm_, *molSelectForm_}, RunContext{*progress_, shell_, notices_});
    });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A run stops at its next scene and the program ends after it, if the
    // user wants that; its output keeps the scenes written.
    if (running_) {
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
    if (!running_ && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    DropFiles(paths, event->position().toPoint());
}

void TMainForm::DropFiles(const std::vector<std::string>& dropped, QPoint point)
{
    // A run takes no new files; it reads what it was started with.
    if (dropped.empty() || running_)
        return;
    std::vector<std::string> paths;
    for (const std::string& path : dropped)
        paths.push_back(CutDroppedName(path));
    // The point in the coordinates of the active page.
    const QPoint onPage = point - PageControl->currentWidget()->mapTo(this, QPoint(0, 0));
    if (PageControl->currentWidget() == MakeQZTabSheet)
        dropOnMakePage(paths, onPage);
    else
        dropOnFileProcessPage(paths, onPage);
}

void TMainForm::dropOnMakePage(const std::vector<std::string>& paths, QPoint point)
{
    const bool one = paths.size() == 1;
    RunHandler(notices_, [&] {
        for (const std::string& path : paths) {
            if (HasExtension(path, ".ini"))
                headerForm_->LoadSetup(path);  // reports a file it cannot read
            else if (HasExtension(path, ".qz"))
                page_.setText(MakeField::QZFile, path);
            else if (!one)
                ChoosePositionFile(page_, path);
            else if (InsideField(*MakeQZTabSheet->MaskFileEdit, point))
                page_.setText(MakeField::MaskFile, path);
            else if (InsideField(*MakeQZTabSheet->QZFileEdit, point))
                page_.setText(MakeField::QZFile, path);
            else
                page_.setText(MakeField::PosFile, path);
        }
    });
}

void TMainForm::dropOnFileProcessPage(const std::vector<std::string>& paths, QPoint point)
{
    TFileProcessTabSheet& sheet = *FileProcessTabSheet;
    auto put = [](QLineEdit* field, const std::string& path) { field->setText(QString::fromStdString(path)); };
    if (paths.size() == 1) {
        if (InsideField(*sheet.InputFile2Edit, point))
            put(sheet.InputFile2Edit, paths.front());
        else if (InsideField(*sheet.OutputFileEdit, point))
            put(sheet.OutputFileEdit, paths.front());
        else
            put(sheet.InputFile1Edit, paths.front());
        return;
    }
    for (std::size_t k = 0; k < paths.size(); ++k)
        put(k == 0 ? sheet.InputFile1Edit : k == 1 ? sheet.InputFile2Edit : sheet.OutputFileEdit, paths[k]);
}

} // namespace rv::ui
