// The small windows: the progress window and its run protocol, the size
// window, the scene and molecule dialogs, and the Qt side of the message
// boxes, file dialogs and the hand-off to the viewer.
#include "common/Errors.h"
#include "dialogs/EditSizeUnit.h"
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "dialogs/SizeGridView.h"
#include "dialogs/WindowProgress.h"
#include "qtsupport/DesktopServicesShell.h"
#include "qtsupport/FileDialogs.h"
#include "qtsupport/MessageBoxNotices.h"
#include "runframe/RunFrame.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace rv::ui;
using namespace rv::ui::test;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void progressRunStopsAtTheNextStep_data();
    void progressRunStopsAtTheNextStep();
    void progressBarAndCaptionOfEachRun();

    void sizeWindowShowsRowsAndReportsEdits();
    void sizeWindowReachesFarRows();

    void dialogResults_data();
    void dialogResults();
    void sceneDialogKeepsFromAndStep();
    void moleculeDialogStartsInItsField();

    void messageBoxes();
    void messageBoxesOpenOverTheWindowThatAsks();
    void fileDialogsAnswerWithoutAPerson();
    void handOffStartsTheViewerBesideTheProgram();
};

// stopDuring is the 1-based step during which the stop arrives, and how names the way it arrives.
// A stop during the last or only step finds no further step to prevent, so the run ends Done with
// every step done.
void DialogsTest::progressRunStopsAtTheNextStep_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("stopDuring");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("done");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("Cancel in step 4 of 10") << 10 << 4 << "click" << 4 << true;
    QTest::newRow("title-bar close in step 4 of 10") << 10 << 4 << "close" << 4 << true;
    QTest::newRow("Escape in step 4 of 10") << 10 << 4 << "escape" << 4 << true;
    QTest::newRow("Cancel in the last step") << 10 << 10 << "click" << 10 << false;
    QTest::newRow("Cancel in the only step") << 1 << 1 << "click" << 1 << false;
}

void DialogsTest::progressRunStopsAtTheNextStep()
{
    QFETCH(int, steps);
    QFETCH(int, stopDuring);
    QFETCH(QString, how);
    QFETCH(int, done);
    QFETCH(bool, stopped);

    TProgressForm form;
    WindowProgress progress(form);
    int stepsDone = 0;
    // A stop requested during step 4 is seen before step 5 starts, so exactly 4 steps run.
    const rv::RunOutcome outcome = rv::RunSceneLoop(progress, "Now converting QZ...", steps, [&](int k) {
        QVERIFY(form.isVisible());
        ++stepsDone;
        // The user's click arrives while the step runs; it is handled when
        // the run next lets events through.
        if (k == stopDuring && how == "escape") {
            // Escape reaches the window through its focused button.
            QTimer::singleShot(0, form.CancelButton, [&] { QTest::keyClick(form.CancelButton, Qt::Key_Escape); });
        } else if (k == stopDuring) {
            // The how text is used as the slot name: click() on the Cancel button, or close() on
            // the form. Queuing delays it until the run lets events through.
            QObject* target = how == "click" ? static_cast<QObject*>(form.CancelButton) : &form;
            QMetaObject::invokeMethod(target, how.toLatin1().constData(), Qt::QueuedConnection);
        }
    });
    QCOMPARE(stepsDone, done);
    QCOMPARE(outcome, stopped ? rv::RunOutcome::Stopped : rv::RunOutcome::Done);
    // The window is hidden after the run whether it finished or was stopped.
    QVERIFY(!form.isVisible());
}

void DialogsTest::progressBarAndCaptionOfEachRun()
{
    TProgressForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Progress"));
    QVERIFY(!form.isVisible());
    WindowProgress progress(form);
    QList<int> bars;
    // The bar is read inside each step of three and already shows that step's share: 1 of 3 gives
    // 33, 2 of 3 gives 66, and 3 of 3 gives 100.
    rv::RunSceneLoop(progress, "Now making QZ...", 3, [&](int) { bars << form.ProgressBar->value(); });
    QCOMPARE(bars, (QList<int>{33, 66, 100}));

    // begin alone shows the window, uses the caption as its title and resets the bar to 0.
    progress.begin("Now combinig QZ...");
    QCOMPARE(form.windowTitle(), QStringLiteral("Now combinig QZ..."));
    QCOMPARE(form.ProgressBar->value(), 0);
    QVERIFY(form.isVisible());
    progress.requestStop();
    // Once a stop is requested, the next step call reports false.
    QVERIFY(!progress.step(50));
}

void DialogsTest::sizeWindowShowsRowsAndReportsEdits()
{
    TEditSizeForm form;
    TSizeGridView& grid = *form.SizeStringGrid;
    QAbstractItemModel& model = *grid.model();
    auto titlesShown = [&] {
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Atom Number"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        QVERIFY(grid.horizontalHeader()->isVisible() || !form.isVisible());
    };
    QCOMPARE(form.windowTitle(), QStringLiteral("Edit Size"));
    // A new form holds nine rows before anything is shown.
    QCOMPARE(form.rowCount(), 9);
    QCOMPARE(grid.columnWidth(0), 144);
    QCOMPARE(grid.columnWidth(1), 100);
    QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    titlesShown();

    QList<std::tuple<int, int, QString>> edits;
    connect(&form, &TEditSizeForm::cellEdited, [&](int row, int column, const QString& text) { edits << std::make_tuple(row, column, text); });

    // The first argument is the row count, followed by (numbers, size) pairs for the leading rows.
    // cellText rows start at 1, so its row 2 is model row 1.
    form.showRows(3, {{"1", "1.2"}, {"2,3", "0.6"}});
    QCOMPARE(form.rowCount(), 3);
    QCOMPARE(form.cellText(2, 0), QStringLiteral("2,3"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("2,3"));
    // Rows past the given pairs are empty.
    QCOMPARE(form.cellText(3, 1), QString());
    QVERIFY(edits.isEmpty());  // filling is no edit

    // A cell the user typed into far down is emptied by the next rows.
    form.showRows(9, {{"1", "1.0"}});
    // Editing model row 6 is reported as row 7, in the same 1-based numbering as cellText.
    model.setData(model.index(6, 1), QStringLiteral("2.5"));
    QCOMPARE(edits, (QList<std::tuple<int, int, QString>>{{7, 1, QStringLiteral("2.5")}}));
    // Refilling replaces every row's text, so the value typed at row 7 disappears.
    form.showRows(9, {{"1-5", "1.0"}});
    QCOMPARE(form.cellText(7, 1), QString());
    QCOMPARE(form.cellText(1, 0), QStringLiteral("1-5"));

    form.showRows(0, {});
    QCOMPARE(form.rowCount(), 0);
    // With zero rows the column titles are still set and the header still shows.
    titlesShown();
}

// A molecule of 10^8 atoms: the grid holds its rows as data, and the cell
// cursor still reaches the last row and edits it.
void DialogsTest::sizeWindowReachesFarRows()
{
    // With 100000000 rows, the model exposes only the nine visible rows and scrolls the data
    // behind them.
    constexpr int rows = 100'000'000;
    TEditSizeForm form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.showRows(rows, {{"1-100000000", "1.0"}});
    QCOMPARE(form.rowCount(), rows);
    TSizeGridView& grid = *form.SizeStringGrid;
    QAbstractItemModel& model = *grid.model();
    QCOMPARE(model.rowCount(), 9);  // what the grid shows, not what it holds
    grid.setFocus();
    grid.setCurrentIndex(model.index(0, 1));

    QList<std::tuple<int, int, QString>> edits;
    connect(&form, &TEditSizeForm::cellEdited, [&](int row, int column, const QString& text) { edits << std::make_tuple(row, column, text); });
    // Ctrl+End moves the cursor to the last visible row, 8, while the data scrolls to the last of
    // the 10^8 rows.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid.currentIndex().row(), 8);
    QTest::keyClick(&grid, Qt::Key_2);  // opens the cell's editor
    QTest::keyClicks(QApplication::focusWidget(), ".5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // commits a moment later
    // The edit is reported against the data row 100000000, not the visible row 8.
    QTRY_COMPARE(edits, (QList<std::tuple<int, int, QString>>{{rows, 1, QStringLiteral("2.5")}}));

    // Up past the top row shows the rows above; Ctrl+Home the first again.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&grid, Qt::Key_Up);
    // The first eight Up presses reach view row 0, and the ninth scrolls the data up by one row
    // instead.
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(model.index(0, 0).data().toString(), QString());
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    // Only data row 1 has text, so finding "1-100000000" at view row 0 shows the first row is back
    // on top.
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1-100000000"));
    QTest::keyClick(&grid, Qt::Key_PageDown);
    QCOMPARE(grid.currentIndex().row(), 8);
    QCOMPARE(model.index(8, 1).data().toString(), QString());
}

void DialogsTest::dialogResults_data()
{
    // Enter and OK accept, while Escape, Cancel and the title-bar close reject, for each of the
    // two dialogs.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    for (const QString dialog : {"scene", "molecule"}) {
        QTest::addRow("%s: Enter", qPrintable(dialog)) << dialog << "Enter" << int(QDialog::Accepted);
        QTest::addRow("%s: Escape", qPrintable(dialog)) << dialog << "Escape" << int(QDialog::Rejected);
        QTest::addRow("%s: OK", qPrintable(dialog)) << dialog << "OK" << int(QDialog::Accepted);
        QTest::addRow("%s: Cancel", qPrintable(dialog)) << dialog << "Cancel" << int(QDialog::Rejected);
        QTest::addRow("%s: title bar", qPrintable(dialog)) << dialog << "close" << int(QDialog::Rejected);
    }
}

void DialogsTest::dialogResults()
{
    QFETCH(QString, dialog);
    QFETCH(QString, action);
    QFETCH(int, result);
    TSceneSelectForm scenes;
    TMolSelectForm molecules;
    // Both dialogs are built, but only the one named by the row is executed.
    QDialog& shown = dialog == "scene" ? static_cast<QDialog&>(scenes) : molecules;
    QLineEdit* field = dialog == "scene" ? scenes.FromEdit : molecules.MolEdit;
    QPushButton* ok = dialog == "scene" ? scenes.OKButton : molecules.OKButton;
    QPushButton* cancel = dialog == "scene" ? scenes.CancelButton : molecules.CancelButton;
    // The action is queued for when the dialog appears, because exec blocks until the dialog
    // closes.
    WhenShown<QDialog>([&](QDialog& window) {
        if (action == "Enter")
            QTest::keyClick(field, Qt::Key_Return);
        else if (action == "Escape")
            QTest::keyClick(field, Qt::Key_Escape);
        else if (action == "OK")
            ok->click();
        else if (action == "Cancel")
            cancel->click();
        else
            window.close();
    });
    QCOMPARE(shown.exec(), result);
}

void DialogsTest::sceneDialogKeepsFromAndStep()
{
    TSceneSelectForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Scene Select"));
    // The scene count field is read-only for the user; only the caller fills it.
    QVERIFY(!form.NSceneEdit->isEnabled());
    QCOMPARE(form.NSceneEdit->text(), QString());
    QCOMPARE(form.FromEdit->text(), QStringLiteral("1"));
    QCOMPARE(form.ToEdit->text(), QString());
    QCOMPARE(form.StepEdit->text(), QStringLiteral("1"));

    // The caller fills the count; the user types From and Step.
    form.NSceneEdit->setText("250");
    form.ToEdit->setText("250");
    WhenShown<TSceneSelectForm>([](TSceneSelectForm& window) {
        TypeInto(window.FromEdit, "5");
        TypeInto(window.StepEdit, "2");
        window.OKButton->click();
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));

    // The second run changes only the count and To; the From and Step typed before must survive
    // it.
    form.NSceneEdit->setText("40");
    form.ToEdit->setText("40");
    WhenShown<TSceneSelectForm>([](TSceneSelectForm& window) { window.OKButton->click(); });
    form.exec();
    QCOMPARE(form.FromEdit->text(), QStringLiteral("5"));
    QCOMPARE(form.StepEdit->text(), QStringLiteral("2"));
    QCOMPARE(form.ToEdit->text(), QStringLiteral("40"));
}

void DialogsTest::moleculeDialogStartsInItsField()
{
    TMolSelectForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Molecular Select"));
    QWidget* focused = nullptr;
    // The focus is captured once the dialog is shown, before it is rejected.
    WhenShown<TMolSelectForm>([&](TMolSelectForm& window) {
        focused = window.focusWidget();
        window.reject();
    });
    form.exec();
    QCOMPARE(focused, form.MolEdit);
    // The field explains its syntax.
    QVERIFY(form.MolEdit->toolTip().contains(QStringLiteral("1-10,15,20-30")));
}

void DialogsTest::messageBoxes()
{
    struct Shown {
        QString title, text;
        QMessageBox::Icon icon;
    };
    QList<Shown> shown;
    // A handler is queued before every call because each notice blocks in a modal box until
    // answered.
    auto answer = [&] {
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            shown << Shown{box.windowTitle(), box.text(), box.icon()};
            box.accept();
        });
    };
    MessageBoxNotices notices;
    answer();
    notices.message("NMol is different!");
    answer();
    // A conversion error is shown with the Critical icon, while a refusal is shown as a plain
    // message without one.
    ReportFailure(notices, std::make_exception_ptr(rv::ConversionError("'x' is not a valid integer value")));
    answer();
    ReportFailure(notices, std::make_exception_ptr(rv::Refusal("Dt is different!")));

    QCOMPARE(shown.size(), 3);
    // Every box carries the same program title.
    const QString title = QStringLiteral("RE Vedudod Ver.1.03");
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(shown[1].title, title);
    QCOMPARE(shown[1].text, QStringLiteral("'x' is not a valid integer value"));
    QCOMPARE(shown[1].icon, QMessageBox::Critical);
    QCOMPARE(shown[2].text, QStringLiteral("Dt is different!"));
    QCOMPARE(shown[2].icon, QMessageBox::NoIcon);
}

void DialogsTest::messageBoxesOpenOverTheWindowThatAsks()
{
    QWidget main;
    // The main window is the fallback owner for boxes when no window is active.
    MessageBoxNotices notices(&main);
    QWidget* owner = nullptr;
    const auto answer = [&] {
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            owner = box.parentWidget();
            box.accept();
        });
    };
    // While no window is active, over the main window.
    answer();
    notices.message("NMol is different!");
    QCOMPARE(owner, &main);
    // Else over the active one, a tool window of the main window, say.
    QWidget header(&main, Qt::Tool);
    header.show();
    header.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&header));
    answer();
    notices.error("'x' is not a valid integer value");
    QCOMPARE(owner, &header);
}

void DialogsTest::fileDialogsAnswerWithoutAPerson()
{
    Folder folder;
    QtFileDialogs dialogs;
    // The preset names a file inside the temporary folder, so the relative name chosen in the
    // dialog resolves there.
    const QString preset = QString::fromStdString(folder.path("run.dat"));
    const QStringList filters{"Dat Files (*.dat)", "QZ Files (*.qz)", "All Files (*)"};

    QSize opened;
    QSize room;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        opened = dialog.size();
        room = dialog.screen()->availableGeometry().size();
        QCOMPARE(dialog.nameFilters(), filters);
        // Index 1 of the question selects the second filter, the QZ one.
        QCOMPARE(dialog.selectedNameFilter(), filters[1]);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // A file that does not exist yet is taken.
        dialog.selectFile("new.qz");
        static_cast<QDialog&>(dialog).accept();
    });
    // The question holds the kind, the filters, the index of the selected filter and the preset
    // path.
    const auto chosen = dialogs.ask(nullptr, {FileQuestion::Kind::Open, filters, 1, preset});
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QString::fromStdString(folder.path("new.qz")));
    // Larger than Qt's own 624 x 412, which cuts the file list's columns,
    // and no larger than the screen.
    QVERIFY(opened.width() >= 700 && opened.height() >= 500);
    QVERIFY(opened.width() <= room.width() && opened.height() <= room.height());

    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        static_cast<QDialog&>(dialog).reject();
    });
    // Saving does not ask before overwriting, and a rejected dialog gives an empty answer.
    QVERIFY(!dialogs.ask(nullptr, {FileQuestion::Kind::Save, {"INI File (*.ini)"}, 0, preset}));
}

// Without a desktop that knows QZ files (no xdg-utils on PATH here), the
// viewer installed beside the program gets the file; without one either,
// a message box says so.
void DialogsTest::handOffStartsTheViewerBesideTheProgram()
{
    Folder folder;
    const std::string shown = folder.path("shown");
    folder.write("qzview", QByteArray::fromStdString("#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + shown + "'\n"));
    QFile::setPermissions(QString::fromStdString(folder.path("qzview")), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH is pointed at a folder that does not exist, so no desktop helper can be found.
    qputenv("PATH", QByteArray::fromStdString(folder.path("nothing")));

    rv::test::RecordingNotices notices;
    DesktopServicesShell(notices, folder.path("")).open("out/run.qz");
    // The viewer receives the relative name resolved against the current directory.
    QTRY_COMPARE(QString::fromStdString(rv::test::ReadText(shown)), QDir::current().absoluteFilePath("out/run.qz") + "\n");
    QVERIFY(notices.messages.empty());

    // The second shell's folder holds no viewer, so one message must result.
    DesktopServicesShell(notices, folder.path("nothing")).open("out/run.qz");
    // PATH is restored before the checks, because a failing QCOMPARE returns early and would
    // otherwise leave it changed.
    qputenv("PATH", path);
    QCOMPARE(notices.messages.size(), std::size_t(1));
    // The message quotes the file name as it was given, without resolving it.
    QVERIFY(notices.messages[0].find("\"out/run.qz\"") != std::string::npos);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
