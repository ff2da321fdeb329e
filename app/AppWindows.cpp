#include "app/AppWindows.h"

#include "app/HeaderUnit.h"
#include "app/MainUnit.h"
#include "app/MakeQZPage.h"
#include "dialogs/EditSizeUnit.h"
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "dialogs/WindowProgress.h"
#include "qtsupport/MessageBoxNotices.h"

namespace rv::ui {

AppWindows::AppWindows(std::vector<std::string> arguments, std::string executablePath, DesktopServices services)
{
    Page.setChangeListener([this] { showModel(); });

    MainForm = std::make_unique<TMainForm>(Page, services.notices, services.shell, services.dialogs, arguments);
    // The header layout, progress and size windows are tool windows of the
    // main window: above it, without task-bar entries of their own.
    HeaderForm = std::make_unique<THeaderForm>(Page, services.notices, services.dialogs, std::move(executablePath),
                                               MainForm.get());
    HeaderForm->FormCreate(arguments);
    ProgressForm = std::make_unique<TProgressForm>(MainForm.get());
    EditSizeForm = std::make_unique<TEditSizeForm>(MainForm.get());
    // The dialogs open over the main window that asks them.
    SceneSelectForm = std::make_unique<TSceneSelectForm>(MainForm.get());
    MolSelectForm = std::make_unique<TMolSelectForm>(MainForm.get());

    // Closing the main window ends the program, whatever else is shown.
    for (QWidget* window : std::initializer_list<QWidget*>{HeaderForm.get(), ProgressForm.get(), EditSizeForm.get(),
                                                           SceneSelectForm.get(), MolSelectForm.get()})
        window->setAttribute(Qt::WA_QuitOnClose, false);

    progress_ = std::make_unique<WindowProgress>(*ProgressForm);
    MainForm->attachWindows(*HeaderForm, *EditSizeForm, *progress_, *SceneSelectForm, *MolSelectForm);
    QObject::connect(EditSizeForm.get(), &TEditSizeForm::cellEdited, EditSizeForm.get(),
                     [this, &notices = services.notices](int row, int column, const QString& text) {
                         RunHandler(notices, [&] {
                             Page.setSizeCell(row, column == 0 ? SizeColumn::AtomNumber : SizeColumn::Size,
                                              text.toStdString());
                         });
                     });
    showModel();
}

AppWindows::~AppWindows()
{
    // The windows go before the model they show.
    Page.setChangeListener({});
}

void AppWindows::showModel()
{
    if (MainForm)
        MainForm->MakeQZTabSheet->showPage();
    if (HeaderForm)
        HeaderForm->showModel();
    if (EditSizeForm)
        EditSizeForm->showRows(Page.sizeRowCount(), Page.sizeRows());
}

} // namespace rv::ui
