// Takes pictures of the program's windows on the bundled example and saves
// them as PNG files, and the window icon as a 256-pixel PNG:
//   gui_screenshots OUTPUT_FOLDER EXAMPLES_FOLDER [ICON_PNG]
#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/FileProcessPage.h"
#include "app/HeaderUnit.h"
#include "app/MainUnit.h"
#include "app/MakeQZPage.h"
#include "dialogs/EditSizeUnit.h"
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "dialogs/WindowProgress.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// Shows the window, lets pending events run so it is laid out and painted, then grabs it and
// writes NAME.png into the folder. On success it prints the path on stdout; on failure it prints
// to stderr and returns false.
bool Save(QWidget& window, const QDir& folder, const QString& name)
{
    window.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The application and its icon are set up before the arguments are checked, so every window
    // built later carries the icon.
    QApplication application(argc, argv);
    QApplication::setWindowIcon(rv::ui::AppIcon());
    // Exit status 2 means a wrong argument count, and 1 means a file could not be written.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: gui_screenshots OUTPUT_FOLDER EXAMPLES_FOLDER [ICON_PNG]\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QDir examples(QString::fromLocal8Bit(argv[2]));
    // Makes the output folder and any missing parents; its result is not checked here, so a
    // failure shows up later as a failed save.
    QDir().mkpath(output.path());
    // The icon is written only when a third argument is given, at 256 pixels, with the image
    // format taken from the file's suffix.
    if (argc == 4 && !rv::ui::AppIcon().pixmap(256).save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }

    rv::ui::test::Desktop desktop;
    // The windows start as if the example's setup file and position file were given on the command
    // line, with the test desktop standing in for dialogs and messages.
    rv::ui::AppWindows windows({examples.filePath("lj-melt.ini").toStdString(),
                                examples.filePath("lj-melt.dat").toStdString()},
                               application.applicationFilePath().toStdString(), desktop.services());
    rv::ui::TMainForm& main = *windows.MainForm;
    // Each later step is written as Save(...) && ok, so Save always runs and one failure does not
    // skip the remaining pictures.
    bool ok = Save(main, output, QStringLiteral("main-make-qz"));
    main.MakeQZTabSheet->HeaderTypeButton->click();
    ok = Save(*windows.HeaderForm, output, QStringLiteral("header-layout")) && ok;
    main.MakeQZTabSheet->EditSizeButton->click();
    ok = Save(*windows.EditSizeForm, output, QStringLiteral("edit-size")) && ok;

    // Under X the screen shows the three windows side by side as a user sees them.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        QApplication::processEvents();
        // Waits so the window manager can place and paint the frames before the screen itself is
        // grabbed.
        QTest::qWait(300);
        // Takes the union of the three frames plus a 10-pixel margin: frames spanning x 0..800 and
        // 820..1200 give an area from -10 to 1210.
        const QRect area = main.frameGeometry().united(windows.HeaderForm->frameGeometry())
                               .united(windows.EditSizeForm->frameGeometry()).adjusted(-10, -10, 10, 10);
        const QString path = output.filePath(QStringLiteral("desktop.png"));
        // Grabs that rectangle of the whole screen; a failed save marks the run failed but prints
        // nothing.
        if (QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path))
            std::printf("%s\n", qPrintable(path));
        else
            ok = false;
    }

    // Drives the progress window through begin, step and end, and captures it at step 40 before
    // ending.
    rv::ui::WindowProgress progress(*windows.ProgressForm);
    progress.begin("Now making QZ...");
    progress.step(40);
    ok = Save(*windows.ProgressForm, output, QStringLiteral("progress")) && ok;
    progress.end();

    // Example values are typed into the fields before capture; each dialog is hidden after its
    // picture so it does not stay open.
    windows.SceneSelectForm->NSceneEdit->setText(QStringLiteral("250"));
    windows.SceneSelectForm->ToEdit->setText(QStringLiteral("250"));
    ok = Save(*windows.SceneSelectForm, output, QStringLiteral("scene-select")) && ok;
    windows.SceneSelectForm->hide();
    windows.MolSelectForm->MolEdit->setText(QStringLiteral("1-500"));
    ok = Save(*windows.MolSelectForm, output, QStringLiteral("molecular-select")) && ok;
    windows.MolSelectForm->hide();

    // Switches to the file-processing page before filling its fields and taking the second
    // main-window picture.
    main.PageControl->setCurrentWidget(main.FileProcessTabSheet);
    // Connecting the example's QZ file with the run that continues it.
    main.FileProcessTabSheet->InputFile1Edit->setText(examples.filePath("lj-melt.qz"));
    main.FileProcessTabSheet->InputFile2Edit->setText(examples.filePath("lj-melt-2.qz"));
    main.FileProcessTabSheet->OutputFileEdit->setText(examples.filePath("lj-melt-joined.qz"));
    ok = Save(main, output, QStringLiteral("main-file-processing")) && ok;
    // Messages and errors gathered by the test desktop are only printed; they do not change the
    // exit status.
    for (const std::string& text : desktop.notices.messages)
        std::fprintf(stderr, "message: %s\n", text.c_str());
    for (const std::string& text : desktop.notices.errors)
        std::fprintf(stderr, "error: %s\n", text.c_str());
    return ok ? 0 : 1;
}
