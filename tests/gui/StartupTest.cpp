// The program as it starts: its six windows, the setup file taken at start,
// the command line, and files dropped on the main window.
#include "app/AppIcon.h"
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "tests/gui/GuiTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace rv::ui;
using namespace rv::ui::test;

namespace {

// Writes the files a case names into the program's folder: setup files
// hold one layout line (their own name), position files two numbers.
void WriteFiles(Program& program, const QStringList& names)
{
    // The suffix test ignores case, so "S.INI" and "set.INI" are written as setup files even where
    // the program passes them over. A setup file's layout names its own file, so the header list
    // shows which file was loaded. With layout "Num. of Scenes", the first number 7 becomes the
    // scene count.
    for (const QString& name : names) {
        if (name.endsWith(".ini", Qt::CaseInsensitive))
            program.folder.write(name, SetupText({"Num. of Scenes", name}));
        else
            program.folder.write(name, "7\n9\n");
    }
}

// Turns bare names into paths inside the program's folder.
QStringList InFolder(const Program& program, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << QString::fromStdString(program.folder.path(name));
    return paths;
}

// Converts the paths to the strings Program::start takes as command-line arguments.
std::vector<std::string> Arguments(const QStringList& paths)
{
    std::vector<std::string> arguments;
    for (const QString& path : paths)
        arguments.push_back(path.toStdString());
    return arguments;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode moves the standard locations to test folders, so no case reads or writes the
    // real user configuration.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sixWindows();
    void startupSetupFile_data();
    void startupSetupFile();
    void setupDialogsPresetTheUsersFile();
    void firstSaveSetupOpensInTheUsersFolder();
    void commandLine_data();
    void commandLine();
    void dropsOnTheMainWindow_data();
    void dropsOnTheMainWindow();
    void droppingTheSamePositionFileAgainReadsNothing();
};

// Checks each of the six windows' titles, that each is top-level, and that only the main window is
// shown and ends the program when closed. It also checks which windows are parented to the main
// window, and that the icon offers 16 and 256 pixel sizes.
void StartupTest::sixWindows()
{
    Program program;
    program.start();
    AppWindows& windows = *program.windows;
    const QList<std::pair<QWidget*, QString>> titled = {
        {windows.MainForm.get(), "RE Vedudod Ver.1.03"}, {windows.HeaderForm.get(), "Change Header Type"},
        {windows.ProgressForm.get(), "Progress"},        {windows.EditSizeForm.get(), "Edit Size"},
        {windows.SceneSelectForm.get(), "Scene Select"}, {windows.MolSelectForm.get(), "Molecular Select"}};
    for (const auto& [window, title] : titled) {
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->isWindow());
        // Only the main window is shown, and only closing it ends the program.
        QCOMPARE(window->isVisible(), window == windows.MainForm.get());
        QCOMPARE(window->testAttribute(Qt::WA_QuitOnClose), window == windows.MainForm.get());
    }
    // Tool windows of the main window: above it, no task-bar entries.
    for (QWidget* tool : {static_cast<QWidget*>(windows.HeaderForm.get()), static_cast<QWidget*>(windows.ProgressForm.get()),
                          static_cast<QWidget*>(windows.EditSizeForm.get())}) {
        QCOMPARE(tool->windowType(), Qt::Tool);
        QCOMPARE(tool->parentWidget(), windows.MainForm.get());
    }
    // The dialogs open over the main window, not at the middle of the screen.
    QCOMPARE(windows.SceneSelectForm->parentWidget(), windows.MainForm.get());
    QCOMPARE(windows.MolSelectForm->parentWidget(), windows.MainForm.get());
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
}

// The rows set out the order of precedence: a file beside the program beats the user's file, and a
// .ini named on the command line beats both. Of two named files the last wins, while an upper-case
// .INI is ignored. With no file at all, built-in settings load without a report, and a named
// missing file gives exactly one error.
void StartupTest::startupSetupFile_data()
{
    // "config/revedudod/revedudod.ini": the user's file in $XDG_CONFIG_HOME.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("loaded");  // the setup file loaded; empty: none
    QTest::addColumn<bool>("reported");   // a missing file reported
    const QString mine = QStringLiteral("config/revedudod/revedudod.ini");
    QTest::newRow("the user's file") << QStringList{mine} << QStringList{} << mine << false;
    QTest::newRow("a portable copy's file beside the program")
        << QStringList{"revedudod.ini", mine} << QStringList{} << "revedudod.ini" << false;
    QTest::newRow("a setup file named on the command line")
        << QStringList{mine, "b.ini"} << QStringList{"b.ini"} << "b.ini" << false;
    QTest::newRow("the last of two") << QStringList{"a.ini", "b.ini"} << QStringList{"a.ini", "b.ini"} << "b.ini"
                                     << false;
    QTest::newRow(".INI in capitals is passed over") << QStringList{mine, "S.INI"} << QStringList{"S.INI"} << mine
                                                     << false;
    QTest::newRow("no file: built-in settings, silently") << QStringList{} << QStringList{} << "" << false;
    QTest::newRow("a named file that is missing is reported")
        << QStringList{mine} << QStringList{"gone.ini"} << "" << true;
}

void StartupTest::startupSetupFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, arguments);
    QFETCH(QString, loaded);
    QFETCH(bool, reported);
    Program program;
    // The folder of the user's setup file is made before WriteFiles writes into it.
    QDir().mkpath(QString::fromStdString(program.folder.path("config/revedudod")));
    WriteFiles(program, files);
    program.start(Arguments(InFolder(program, arguments)));
    THeaderForm& header = program.header();
    TMakeQZTabSheet& make = program.make();
    QCOMPARE(program.desktop.notices.errors.size(), std::size_t(reported ? 1 : 0));
    // The built-in settings give an empty header list, twelve entries not in the header, and bond
    // lengths 2.000 and 4.000.
    if (loaded.isEmpty()) {
        QCOMPARE(Entries(*header.HeaderListBox), QStringList());
        QCOMPARE(Entries(*header.NonHeaderListBox).size(), 12);
        QCOMPARE(make.BondLength11Edit->text(), QStringLiteral("2.000"));
        QCOMPARE(make.BondLength22Edit->text(), QStringLiteral("4.000"));
    } else {
        QCOMPARE(Entries(*header.HeaderListBox), (QStringList{"Num. of Scenes", loaded}));
        // A file without bond-length lines leaves the fields empty.
        QCOMPARE(make.BondLength11Edit->text(), QString());
    }
    // The load ends by reading the head of an empty "Pos. File:".
    QVERIFY(!make.MakeQZButton->isEnabled());
    // Nothing is shown from a position file and the centring box stays unchecked, whichever setup
    // was loaded.
    QCOMPARE(header.PosHeaderRichEdit->toPlainText(), QString());
    QVERIFY(!header.Center0CheckBox->isChecked());
}

// Open Setup and Save Setup start at the user's file; saving makes its folder.
void StartupTest::setupDialogsPresetTheUsersFile()
{
    Program program;
    program.start();
    THeaderForm& header = program.header();
    const QString mine = QString::fromStdString(program.folder.path("config/revedudod/revedudod.ini"));
    // Both dialogs are answered with the user's file, in click order: Save first, then Open.
    program.desktop.dialogs.answers = {mine, mine};
    header.SaveSetupButton->click();
    QVERIFY(program.desktop.notices.errors.empty());
    QVERIFY(QFile::exists(mine));
    header.OpenSetupButton->click();
    // Each dialog must have opened preset to the user's file.
    QCOMPARE(program.desktop.dialogs.asked.size(), std::size_t(2));
    for (const FileQuestion& question : program.desktop.dialogs.asked)
        QCOMPARE(question.preset, mine);
}

// On a fresh account the user's setup folder does not exist yet: Save Setup
// makes it before its dialog opens, so the dialog starts there, not in the
// current folder where the next start would not find the file.
void StartupTest::firstSaveSetupOpensInTheUsersFolder()
{
    // Builds the header form directly, with the real file dialogs and a fresh folder as the
    // configuration home. "config/revedudod" does not exist until the Save click makes it.
    Folder folder;
    // Set before the form is built, so the user's setup location resolves inside the test folder.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.path(QStringLiteral("config"))));
    rv::MakePage page;
    rv::test::RecordingNotices notices;
    QtFileDialogs dialogs;
    THeaderForm header(page, notices, dialogs, folder.executable());
    const QString mine = QString::fromStdString(folder.path("config/revedudod"));
    QString opened;
    // Records the folder the dialog opened in, then rejects it so the click returns without
    // saving.
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        static_cast<QDialog&>(dialog).reject();
    });
    header.SaveSetupButton->click();
    QCOMPARE(opened, mine);
}

// A file ending in .QZ given first opens the file-processing page with it as Input File 1. After
// b.ini, a.dat's first number 7 becomes the scene count. With the built-in layout the count stays
// "0", and of two position files the last one stays in the field.
void StartupTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fileProcessing");
    QTest::addColumn<QString>("posFile");     // the name that ends in "Pos. File:"
    QTest::addColumn<QString>("nScene");      // as read with the start-up layout
    QTest::newRow("a QZ file first") << QStringList{"run.QZ", "a.dat"} << true << "" << "0";
    QTest::newRow("setup file, then position file") << QStringList{"b.ini", "a.dat"} << false << "a.dat" << "7";
    QTest::newRow("S.INI has no effect") << QStringList{"S.INI"} << false << "" << "0";
    QTest::newRow("two position files") << QStringList{"a.dat", "c.dat"} << false << "c.dat" << "0";
}

void StartupTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fileProcessing);
    QFETCH(QString, posFile);
    QFETCH(QString, nScene);
    Program program;
    WriteFiles(program, arguments);
    const QStringList paths = InFolder(program, arguments);
    program.start(Arguments(paths));
    TMainForm& main = program.main();
    QCOMPARE(main.PageControl->currentWidget(),
             fileProcessing ? static_cast<QWidget*>(main.FileProcessTabSheet) : main.MakeQZTabSheet);
    QCOMPARE(program.fileProcess().InputFile1Edit->text(), fileProcessing ? paths.first() : QString());
    const QString pos = posFile.isEmpty() ? QString() : QString::fromStdString(program.folder.path(posFile));
    QCOMPARE(program.make().PosFileEdit->text(), pos);
    if (!pos.isEmpty()) {
        // The QZ name is the position path minus its last suffix: ".../a.dat" gives ".../a.qz".
        // The mask is mask.dat in the same folder.
        QCOMPARE(program.make().QZFileEdit->text(), pos.section('.', 0, -2) + ".qz");
        QCOMPARE(program.make().MaskFileEdit->text(), QString::fromStdString(program.folder.path("mask.dat")));
    }
    QCOMPARE(program.make().NSceneEdit->text(), nScene);
}

// The rows show the drop rules. A .INI dropped anywhere on the Make page loads as setup and fills
// no field, and a file dropped on a field goes into that field. A .dat dropped elsewhere fills the
// position field and derives the mask and QZ names, even when a .qz is dropped with it. Of four
// files, the first two become the inputs and the last the output.
void StartupTest::dropsOnTheMainWindow_data()
{
    QTest::addColumn<bool>("fileProcessing");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("over");        // the control under the pointer
    QTest::addColumn<QStringList>("fields");  // Make: Pos, Mask, QZ; File Processing: In 1, In 2, Out
    QTest::addColumn<bool>("setupLoaded");
    QTest::newRow("set.INI anywhere on the Make page") << false << QStringList{"set.INI"} << "QZFileEdit"
                                                       << QStringList{"", "", ""} << true;
    QTest::newRow("x.dat on the QZ field") << false << QStringList{"x.dat"} << "QZFileEdit"
                                           << QStringList{"", "", "x.dat"} << false;
    QTest::newRow("x.dat on the disabled mask field") << false << QStringList{"x.dat"} << "MaskFileEdit"
                                                      << QStringList{"", "x.dat", ""} << false;
    QTest::newRow("x.dat elsewhere") << false << QStringList{"x.dat"} << "NMolEdit"
                                     << QStringList{"x.dat", "mask.dat", "x.qz"} << false;
    QTest::newRow("a.QZ on the position field") << false << QStringList{"a.QZ"} << "PosFileEdit"
                                                << QStringList{"", "", "a.QZ"} << false;
    QTest::newRow("a.qz and b.dat") << false << QStringList{"a.qz", "b.dat"} << "PosFileEdit"
                                    << QStringList{"b.dat", "mask.dat", "b.qz"} << false;
    QTest::newRow("four files") << true << QStringList{"1.qz", "2.qz", "3.qz", "4.qz"} << "RunButton"
                                << QStringList{"1.qz", "2.qz", "4.qz"} << false;
    // Input File 1's rule fills the empty fields with its folder.
    QTest::newRow("one file on the radio group") << true << QStringList{"1.qz"} << "ProcessRadioGroup"
                                                 << QStringList{"1.qz", "<folder>", "<folder>"} << false;
    QTest::newRow("one file on Input File 2") << true << QStringList{"s.ini"} << "InputFile2Edit"
                                              << QStringList{"", "s.ini", ""} << false;
    QTest::newRow("one file on Output File") << true << QStringList{"o.qz"} << "OutputFileEdit"
                                             << QStringList{"", "", "o.qz"} << false;
}

void StartupTest::dropsOnTheMainWindow()
{
    QFETCH(bool, fileProcessing);
    QFETCH(QStringList, names);
    QFETCH(QString, over);
    QFETCH(QStringList, fields);
    QFETCH(bool, setupLoaded);
    Program program;
    WriteFiles(program, names);
    program.start();
    TMainForm& main = program.main();
    QWidget* page = fileProcessing ? static_cast<QWidget*>(main.FileProcessTabSheet) : main.MakeQZTabSheet;
    main.PageControl->setCurrentWidget(page);
    // Looks the control up by object name; a misspelt name fails the check rather than dropping
    // somewhere else.
    auto* control = page->findChild<QWidget*>(over);
    QVERIFY(control);
    // The drop is delivered to the main window, so the control's centre is mapped into main-window
    // coordinates.
    const QPoint point = control->mapTo(&main, control->rect().center());
    const std::unique_ptr<QMimeData> data(FileDropData(InFolder(program, names)));
    QVERIFY(DeliverDrop(&main, point, data.get()));

    const QList<QLineEdit*> shown =
        fileProcessing ? QList<QLineEdit*>{program.fileProcess().InputFile1Edit, program.fileProcess().InputFile2Edit,
                                           program.fileProcess().OutputFileEdit}
                       : QList<QLineEdit*>{program.make().PosFileEdit, program.make().MaskFileEdit,
                                           program.make().QZFileEdit};
    for (int i = 0; i < 3; ++i) {
        // "<folder>" stands for the program folder with a trailing '/'; an empty entry means the
        // field stays empty.
        const QString expected = fields[i].isEmpty()      ? QString()
                               : fields[i] == "<folder>" ? QString::fromStdString(program.folder.path("")) + '/'
                                                         : QString::fromStdString(program.folder.path(fields[i]));
        QCOMPARE(shown[i]->text(), expected);
    }
    // Because a setup file's layout holds its own name, that name in the header list shows the
    // dropped file was loaded.
    QCOMPARE(Entries(*program.header().HeaderListBox).contains("set.INI"), setupLoaded);
}

void StartupTest::droppingTheSamePositionFileAgainReadsNothing()
{
    Program program;
    // A one-line layout makes the position file's first number the scene count.
    program.folder.write("revedudod.ini", SetupText({"Num. of Scenes"}));
    program.start();
    const QString path = QString::fromStdString(program.folder.write("a.dat", "5\n"));
    TMainForm& main = program.main();
    // A point inside the molecule-count field, which is not a file field, so the drop counts as
    // "elsewhere".
    const QPoint elsewhere = program.make().NMolEdit->mapTo(&main, QPoint(5, 5));
    const std::unique_ptr<QMimeData> data(FileDropData({path}));
    DeliverDrop(&main, elsewhere, data.get());
    QCOMPARE(program.make().NSceneEdit->text(), QStringLiteral("5"));

    // The file is changed to 6 and dropped again. The scene count and the header preview's first
    // line stay 5, so the second drop of the same file reads nothing.
    program.folder.write("a.dat", "6\n");
    DeliverDrop(&main, elsewhere, data.get());
    QCOMPARE(program.make().NSceneEdit->text(), QStringLiteral("5"));
    QCOMPARE(program.header().PosHeaderRichEdit->toPlainText().section('\n', 0, 0), QStringLiteral("5"));
}

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
