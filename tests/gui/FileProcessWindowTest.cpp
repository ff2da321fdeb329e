// The main window's "File Processing" page driven like a user: its controls,
// the radio items, Input File 1's folder rule, the "..." buttons, Enter, and
// the six operations started from "Run" with their dialogs, compared with
// qztool on the same inputs.
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "qzformat/QZReader.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/QZFixtures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace rv::ui;
using namespace rv::ui::test;
using rv::FileOperation;

namespace {

// The inputs of the operations: a QZ16 file, a QZ32 file that continues it
// and a QZ16 file of other molecules at the same times.
struct Inputs {
    // As the dialog tests below show, a has 5 scenes and 6 molecules.
    explicit Inputs(const Folder& folder)
    {
        rv::TQZHeader a = rv::test::MakeHeader(2, 6, 4, 5);
        a.Time0 = 1.5;
        a.Dt = 0.5;
        rv::test::MakeQZFile(folder.path("a.qz"), rv::QZWidth::QZ16, a);
        rv::TQZHeader next = a;
        next.NScene = 4;
        // a's last scene time is 1.5 + (5 - 1) x 0.5 = 3.5, so next starts where a ends.
        next.Time0 = 3.5;  // the time of a's last scene
        rv::test::MakeQZFile(folder.path("next.qz"), rv::QZWidth::QZ32, next);
        rv::TQZHeader other = rv::test::MakeHeader(1, 3, 2, 5);
        // Copying Time0 and Dt gives other the same times as a, with different molecules.
        other.Time0 = a.Time0;
        other.Dt = a.Dt;
        rv::test::MakeQZFile(folder.path("other.qz"), rv::QZWidth::QZ16, other);
    }
};

// A program with the File Processing page shown and the inputs written.
struct Page {
    Page()
    {
        // Starts the program and shows the File Processing page.
        program.start();
        program.main().PageControl->setCurrentWidget(program.main().FileProcessTabSheet);
        // No setup file beside the program: that report is not this page's.
        program.desktop.notices.errors.clear();
    }
    TFileProcessTabSheet& sheet() { return program.fileProcess(); }
    QString path(const QString& name) const { return QString::fromStdString(program.folder.path(name)); }
    void select(FileOperation operation) { sheet().item(operation)->click(); }
    // Fills the fields with files of the program's folder; an empty name
    // leaves its field as it is.
    void fill(const QString& input1, const QString& input2, const QString& output)
    {
        const std::pair<QLineEdit*, QString> fields[] = {
            {sheet().InputFile1Edit, input1}, {sheet().InputFile2Edit, input2}, {sheet().OutputFileEdit, output}};
        // Structured bindings walk the three field and name pairs in the order In 1, In 2, Out.
        for (const auto& [field, name] : fields) {
            if (!name.isEmpty())
                field->setText(path(name));
        }
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    // program is declared before inputs, so it, and its folder, are built first; inputs then
    // writes its files into program.folder. Swapping these two members would hand Inputs an
    // unbuilt folder.
    Program program;
    Inputs inputs{program.folder};
};

// Runs qztool with the arguments; "@name" stands for a file of the folder.
int Qztool(const Page& page, const QStringList& arguments)
{
    QStringList resolved;
    for (const QString& argument : arguments)
        resolved << (argument.startsWith('@') ? page.path(argument.mid(1)) : argument);
    QProcess qztool;
    qztool.start(QStringLiteral(QZTOOL_PATH), resolved);
    // Waits at most 60 seconds; a timeout returns -1 instead of an exit code.
    if (!qztool.waitForFinished(60000))
        return -1;
    return qztool.exitCode();
}

} // namespace

class FileProcessWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void controlsInPlace();
    void radioItemsEnableInputFile2_data();
    void radioItemsEnableInputFile2();
    void inputFile1FillsEmptyFieldsWithItsFolder_data();
    void inputFile1FillsEmptyFieldsWithItsFolder();
    void fileButtonsAskForQZFiles_data();
    void fileButtonsAskForQZFiles();
    void enterInAFieldRuns();
    void radioGroupIsOneTabStopAtItsSelectedItem();

    void operationsGiveTheBytesOfQztool_data();
    void operationsGiveTheBytesOfQztool();
    void cancelLeavesAValidOutputAndBlocksASecondRun_data();
    void cancelLeavesAValidOutputAndBlocksASecondRun();
    void refusedOperationsCreateNothing_data();
    void refusedOperationsCreateNothing();
    void sceneDialogKeepsFromAndStepBetweenRuns();
    void moleculeDialogAlwaysOffersEveryMolecule();
};

void FileProcessWindowTest::controlsInPlace()
{
    Page page;
    TFileProcessTabSheet& sheet = page.sheet();
    const std::pair<QWidget*, QRect> places[] = {
        {sheet.ProcessRadioGroup, {120, 20, 217, 140}}, {sheet.InputFile1Edit, {88, 200, 350, 23}},
        {sheet.InputFile1Button, {440, 199, 20, 25}},   {sheet.InputFile2Edit, {88, 250, 350, 23}},
        {sheet.InputFile2Button, {440, 249, 20, 25}},   {sheet.OutputFileEdit, {88, 300, 350, 23}},
        {sheet.OutputFileButton, {440, 299, 20, 25}},   {sheet.RunButton, {203, 430, 75, 25}}};
    for (const auto& [control, place] : places) {
        // Geometry must match exactly, and every control starts enabled, because Connect, which
        // enables Input File 2, is selected at start.
        QCOMPARE(control->geometry(), place);
        QVERIFY(control->isEnabled());
    }
    // The items' texts are checked against each operation, in the operations' order.
    const std::pair<FileOperation, QString> items[] = {{FileOperation::Connect, "Connect continuous QZs"},
                                                       {FileOperation::Combine, "Combine QZs"},
                                                       {FileOperation::PickUpScenes, "Pick up scenes from QZ"},
                                                       {FileOperation::PickUpMolecules, "Pick up molecules from QZ"},
                                                       {FileOperation::ToPositionFile, "QZ to pos. file"},
                                                       {FileOperation::ConvertWidth, "QZ16 <--> QZ32"}};
    for (const auto& [operation, text] : items)
        QCOMPARE(sheet.item(operation)->text(), text);
    QVERIFY(sheet.item(FileOperation::Connect)->isChecked());
    QCOMPARE(sheet.model().selected(), FileOperation::Connect);
    // The Run button is the page's default button.
    QVERIFY(sheet.RunButton->isDefault());
    QCOMPARE(sheet.ProcessRadioGroup->title(), QString());
}

void FileProcessWindowTest::radioItemsEnableInputFile2_data()
{
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<bool>("enabled");
    // Only Connect and Combine enable Input File 2. Each operation gets two rows: one clicked and
    // one reached by the arrow keys.
    const std::tuple<const char*, FileOperation, bool> items[] = {
        {"connect", FileOperation::Connect, true},
        {"combine", FileOperation::Combine, true},
        {"scenes", FileOperation::PickUpScenes, false},
        {"molecules", FileOperation::PickUpMolecules, false},
        {"to pos. file", FileOperation::ToPositionFile, false},
        {"width", FileOperation::ConvertWidth, false},
    };
    for (const auto& [name, operation, enabled] : items) {
        QTest::addRow("%s, clicked", name) << operation << false << enabled;
        QTest::addRow("%s, by arrow keys", name) << operation << true << enabled;
    }
}

void FileProcessWindowTest::radioItemsEnableInputFile2()
{
    QFETCH(FileOperation, operation);
    QFETCH(bool, byKeys);
    QFETCH(bool, enabled);
    Page page;
    TFileProcessTabSheet& sheet = page.sheet();
    // A text in Input File 2 lets the test check that disabling the field keeps its text.
    sheet.InputFile2Edit->setText("kept.qz");
    // From the other end first, so that every row changes the selection.
    page.select(operation < FileOperation::PickUpMolecules ? FileOperation::ConvertWidth : FileOperation::Connect);
    if (byKeys) {
        // The keys move the focus within the group, which needs an active window;
        // the items stand in the order of the operations.
        QApplication::setActiveWindow(&page.program.main());
        FileOperation at = sheet.model().selected();
        sheet.item(at)->setFocus();
        // Walks one item at a time, pressing Down or Up on the item at the current position and
        // stepping the enum by one. For example, Connect to ToPositionFile takes four Down
        // presses: through Combine, PickUpScenes and PickUpMolecules to ToPositionFile.
        while (at != operation) {
            const int step = at < operation ? 1 : -1;
            QTest::keyClick(sheet.item(at), step > 0 ? Qt::Key_Down : Qt::Key_Up);
            at = static_cast<FileOperation>(static_cast<int>(at) + step);
        }
    } else {
        page.select(operation);
    }
    QVERIFY(sheet.item(operation)->isChecked());
    QCOMPARE(sheet.model().selected(), operation);
    // The field and its "..." button are enabled together, and the text survives whether the field
    // is enabled or not.
    QCOMPARE(sheet.InputFile2Edit->isEnabled(), enabled);
    QCOMPARE(sheet.InputFile2Button->isEnabled(), enabled);
    QCOMPARE(sheet.InputFile2Edit->text(), QStringLiteral("kept.qz"));
    // These controls stay enabled for every operation.
    for (QWidget* always : {static_cast<QWidget*>(sheet.InputFile1Edit), static_cast<QWidget*>(sheet.OutputFileEdit),
                            static_cast<QWidget*>(sheet.OutputFileButton), static_cast<QWidget*>(sheet.RunButton)})
        QVERIFY(always->isEnabled());
}

void FileProcessWindowTest::inputFile1FillsEmptyFieldsWithItsFolder_data()
{
    QTest::addColumn<QString>("how");           // "choose" by the "..." button or "type" letter by letter
    QTest::addColumn<QStringList>("chosen");    // the names given to Input File 1 in turn
    QTest::addColumn<QString>("input2Before");  // also the output field's text before
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<QStringList>("filled");    // every text Input File 2 was given, in order
    // Choosing C:\data\a.qz gives Input File 2 the folder with its trailing separator, and gives
    // it only once. The fields are then no longer empty, so a second choice leaves them alone.
    // Typing fills them at the first keystroke that yields a folder part, so later keystrokes
    // change nothing. A bare name, or fields that already hold text, fill nothing. A disabled
    // Input File 2 is filled all the same.
    QTest::newRow("C:\\data\\a.qz chosen") << "choose" << QStringList{"C:\\data\\a.qz"} << "" << FileOperation::Connect
                                           << QStringList{"C:\\data\\"};
    QTest::newRow("a second choice changes nothing")
        << "choose" << QStringList{"C:\\data\\a.qz", "D:\\other\\b.qz"} << "" << FileOperation::Connect
        << QStringList{"C:\\data\\"};
    QTest::newRow("typed: the first folder part is taken")
        << "type" << QStringList{"C:\\data\\a.qz"} << "" << FileOperation::Connect << QStringList{"C:"};
    QTest::newRow("a bare name leaves the fields empty")
        << "choose" << QStringList{"a.qz"} << "" << FileOperation::Connect << QStringList{};
    QTest::newRow("a field holding text keeps it")
        << "choose" << QStringList{"/data/a.qz"} << "x.qz" << FileOperation::Connect << QStringList{};
    QTest::newRow("also while Input File 2 is disabled")
        << "choose" << QStringList{"/data/a.qz"} << "" << FileOperation::ConvertWidth << QStringList{"/data/"};
}

void FileProcessWindowTest::inputFile1FillsEmptyFieldsWithItsFolder()
{
    QFETCH(QString, how);
    QFETCH(QStringList, chosen);
    QFETCH(QString, input2Before);
    QFETCH(FileOperation, operation);
    QFETCH(QStringList, filled);
    Page page;
    TFileProcessTabSheet& sheet = page.sheet();
    page.select(operation);
    // Both fields get their text before the spy is attached, so these setText calls are not
    // counted among the changes.
    sheet.InputFile2Edit->setText(input2Before);
    sheet.OutputFileEdit->setText(input2Before);
    QSignalSpy input2Changes(sheet.InputFile2Edit, &QLineEdit::textChanged);
    for (const QString& name : chosen) {
        if (how == "type") {
            TypeInto(sheet.InputFile1Edit, name);
        } else {
            // The scripted dialog answers with the queued name when the "..." button asks.
            page.program.desktop.dialogs.answers.push_back(name);
            sheet.InputFile1Button->click();
        }
    }
    QCOMPARE(sheet.InputFile1Edit->text(), chosen.last());
    QStringList given;
    for (const QList<QVariant>& change : input2Changes)
        given << change.at(0).toString();
    QCOMPARE(given, filled);
    // Output File must end with the same text as Input File 2, which shows both fields are filled
    // together.
    const QString expected = filled.isEmpty() ? input2Before : filled.last();
    QCOMPARE(sheet.InputFile2Edit->text(), expected);
    QCOMPARE(sheet.OutputFileEdit->text(), expected);
}

void FileProcessWindowTest::fileButtonsAskForQZFiles_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::newRow("Input File 1") << "InputFile1Button" << "InputFile1Edit";
    QTest::newRow("Input File 2") << "InputFile2Button" << "InputFile2Edit";
    QTest::newRow("Output File") << "OutputFileButton" << "OutputFileEdit";
}

void FileProcessWindowTest::fileButtonsAskForQZFiles()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    Page page;
    // The button and its field are found by their object names, as given by the data rows.
    auto* edit = page.sheet().findChild<QLineEdit*>(field);
    auto* ask = page.sheet().findChild<QPushButton*>(button);
    ScriptedFileDialogs& dialogs = page.program.desktop.dialogs;
    edit->setText("/old/name.qz");
    // An empty answer stands for a cancelled dialog, and it leaves the field as it was.
    dialogs.answers = {QString(), "/new/name.qz"};
    ask->click();  // cancelled
    QCOMPARE(edit->text(), QStringLiteral("/old/name.qz"));
    ask->click();
    QCOMPARE(edit->text(), QStringLiteral("/new/name.qz"));
    // Both questions were asked, and the first one shows how the dialog is set up.
    QCOMPARE(dialogs.asked.size(), std::size_t(2));
    const FileQuestion& question = dialogs.asked.front();
    QCOMPARE(question.kind, FileQuestion::Kind::Open);
    // Index 1 preselects the QZ filter, and the dialog starts at the field's current text.
    QCOMPARE(question.filters, (QStringList{"Dat Files (*.dat)", "QZ Files (*.qz)", "All Files (*)"}));
    QCOMPARE(question.filter, 1);
    QCOMPARE(question.preset, QStringLiteral("/old/name.qz"));
}

void FileProcessWindowTest::enterInAFieldRuns()
{
    Page page;
    TFileProcessTabSheet& sheet = page.sheet();
    // ConvertWidth disables Input File 2, so the loop presses Enter only in Input File 1 and
    // Output File, giving two runs.
    page.select(FileOperation::ConvertWidth);
    page.fill("a.qz", "", "wide.qz");
    const std::vector<std::string>& opened = page.program.desktop.shell.opened;
    std::size_t runs = 0;
    for (QLineEdit* field : {sheet.InputFile1Edit, sheet.InputFile2Edit, sheet.OutputFileEdit}) {
        if (!field->isEnabled())
            continue;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Each Enter runs the conversion once, and the run opens its output through the shell.
        QCOMPARE(opened.size(), ++runs);
        // The field keeps the focus, so that Enter runs again.
        QCOMPARE(page.program.main().focusWidget(), field);
    }
    QCOMPARE(opened.back(), page.program.folder.path("wide.qz"));
    // A focused button takes Enter for itself: it asks for a file.
    QTest::keyClick(sheet.OutputFileButton, Qt::Key_Return);
    // The button's Enter starts no run; it only opens one file question.
    QCOMPARE(opened.size(), runs);
    QCOMPARE(page.program.desktop.dialogs.asked.size(), std::size_t(1));
}

// Tab and Shift+Tab reach the group once, at its selected item, whichever it
// is; the arrow keys move the selection and the stop with it.
void FileProcessWindowTest::radioGroupIsOneTabStopAtItsSelectedItem()
{
    Page page;
    TFileProcessTabSheet& sheet = page.sheet();
    TMainForm& main = page.program.main();
    // Keyboard focus needs an active window.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    page.select(FileOperation::ToPositionFile);  // Input File 2 is disabled
    // Radio items are named by their text; every other widget, including the "..." buttons, by its
    // object name.
    auto name = [](QWidget* widget) {
        const auto* item = qobject_cast<QAbstractButton*>(widget);
        return item && !widget->objectName().endsWith("Button") ? item->text() : widget->objectName();
    };

    sheet.RunButton->setFocus();
    QStringList order{name(QApplication::focusWidget())};
    // Seven Tabs starting from Run must come back to Run. Along the way they pass the tab bar,
    // only the selected radio item, and neither the disabled Input File 2 nor its button.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << name(QApplication::focusWidget());
    }
    // The page's tab bar sits between the last control and the first.
    QCOMPARE(order, (QStringList{"RunButton", "qt_tabwidget_tabbar", "QZ to pos. file", "InputFile1Edit", "InputFile1Button",
                                 "OutputFileEdit", "OutputFileButton", "RunButton"}));

    sheet.item(FileOperation::ToPositionFile)->setFocus();
    // Down moves both the selection and the focus to the next item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(sheet.item(FileOperation::ConvertWidth)->isChecked());
    QCOMPARE(sheet.model().selected(), FileOperation::ConvertWidth);
    QCOMPARE(QApplication::focusWidget(), sheet.item(FileOperation::ConvertWidth));
    sheet.InputFile1Edit->setFocus();
    // Shift+Tab from Input File 1 lands on the newly selected item, not on the one selected
    // before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), sheet.item(FileOperation::ConvertWidth));
}

void FileProcessWindowTest::operationsGiveTheBytesOfQztool_data()
{
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<QString>("input2");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("caption");
    // Each row pairs the page's operation with the qztool command that should write the same bytes
    // to cli.qz. "opened" says whether the output is handed to the shell afterwards. "caption" is
    // the single caption the progress window must show.
    QTest::addColumn<QStringList>("qztool");  // "@name": a file of the folder
    QTest::addColumn<bool>("opened");
    QTest::newRow("connect, QZ16 and QZ32") << FileOperation::Connect << "next.qz" << "joined.qz" << "Now connecting QZ..."
                                            << QStringList{"connect", "@a.qz", "@next.qz", "-o", "@cli.qz"} << true;
    QTest::newRow("combine") << FileOperation::Combine << "other.qz" << "combined.qz" << "Now combinig QZ..."
                             << QStringList{"combine", "@a.qz", "@other.qz", "-o", "@cli.qz"} << true;
    QTest::newRow("scenes 2 to 5, every second") << FileOperation::PickUpScenes << "" << "picked.qz" << "Now picking up scenes from QZ..."
                                                 << QStringList{"scenes", "@a.qz",  "-o",     "@cli.qz",
                                                                "--from", "2",      "--step", "2"}
                                                 << true;
    QTest::newRow("molecules 2,4-5") << FileOperation::PickUpMolecules << "" << "some.qz" << "Now picking up molecules from QZ..."
                                     << QStringList{"molecules", "@a.qz", "-o", "@cli.qz", "--select", "2,4-5"} << true;
    QTest::newRow("to pos. file, not opened") << FileOperation::ToPositionFile << "" << "back.dat" << "Now writing pos. file..."
                                              << QStringList{"topos", "@a.qz", "-o", "@cli.qz"} << false;
    QTest::newRow("QZ16 to QZ32") << FileOperation::ConvertWidth << "" << "wide.qz" << "Now converting QZ..."
                                  << QStringList{"convert", "@a.qz", "-o", "@cli.qz"} << true;
}

void FileProcessWindowTest::operationsGiveTheBytesOfQztool()
{
    QFETCH(FileOperation, operation);
    QFETCH(QString, input2);
    QFETCH(QString, output);
    QFETCH(QString, caption);
    QFETCH(QStringList, qztool);
    QFETCH(bool, opened);
    Page page;
    // The watcher records the progress window's captions and step count, and setProgress makes the
    // main window report through it.
    WatchedProgress progress(*page.program.windows->ProgressForm);
    page.program.main().setProgress(progress);
    page.select(operation);
    page.fill("a.qz", input2, output);
    // The dialog answers match qztool's options, --from 2 --step 2 and --select 2,4-5. WhenShown
    // answers the dialog when the run opens it.
    if (operation == FileOperation::PickUpScenes) {
        WhenShown<TSceneSelectForm>([](TSceneSelectForm& form) {
            TypeInto(form.FromEdit, "2");
            TypeInto(form.StepEdit, "2");
            form.OKButton->click();
        });
    } else if (operation == FileOperation::PickUpMolecules) {
        WhenShown<TMolSelectForm>([](TMolSelectForm& form) {
            TypeInto(form.MolEdit, "2,4-5");
            form.OKButton->click();
        });
    }
    // The checks follow straight after the click, so the run has finished by the time click
    // returns.
    page.sheet().RunButton->click();

    const Desktop& desktop = page.program.desktop;
    QVERIFY(desktop.notices.messages.empty());
    QVERIFY(desktop.notices.errors.empty());
    QCOMPARE(progress.captions, std::vector<std::string>{caption.toStdString()});
    QVERIFY(progress.steps > 0);
    // The progress window is hidden once the run ends.
    QVERIFY(!page.program.windows->ProgressForm->isVisible());
    QCOMPARE(desktop.shell.opened,
             opened ? std::vector<std::string>{page.program.folder.path(output)} : std::vector<std::string>{});
    QVERIFY(page.sheet().RunButton->isEnabled());

    QCOMPARE(Qztool(page, qztool), 0);
    const QByteArray fromPage = page.program.folder.read(output);
    // Requiring more than 100 bytes keeps two empty outputs from comparing equal.
    QVERIFY(fromPage.size() > 100);
    QCOMPARE(fromPage, page.program.folder.read("cli.qz"));
}

void FileProcessWindowTest::cancelLeavesAValidOutputAndBlocksASecondRun_data()
{
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<QString>("input2");
    // qz32 is the width the output must have: connecting a QZ16 file with a QZ32 file, or
    // converting a QZ16 file, gives QZ32; the others keep QZ16.
    QTest::addColumn<bool>("qz32");
    QTest::newRow("connect") << FileOperation::Connect << "next.qz" << true;
    QTest::newRow("combine") << FileOperation::Combine << "other.qz" << false;
    QTest::newRow("scenes") << FileOperation::PickUpScenes << "" << false;
    QTest::newRow("molecules") << FileOperation::PickUpMolecules << "" << false;
    QTest::newRow("width") << FileOperation::ConvertWidth << "" << true;
}

void FileProcessWindowTest::cancelLeavesAValidOutputAndBlocksASecondRun()
{
    QFETCH(FileOperation, operation);
    QFETCH(QString, input2);
    QFETCH(bool, qz32);
    const rv::QZWidth width = qz32 ? rv::QZWidth::QZ32 : rv::QZWidth::QZ16;
    Page page;
    TMainForm& main = page.program.main();
    // The click on "Cancel" arrives while step 3 runs and is seen at step 4.
    WatchedProgress progress(*page.program.windows->ProgressForm, 3);
    main.setProgress(progress);
    // The step numbered 2 comes in the middle of the run, while it is still going.
    progress.duringStep = [&](int step) {
        if (step != 2)
            return;
        QVERIFY(main.isRunning());
        QVERIFY(!page.sheet().RunButton->isEnabled());
        // A second start does not begin another run, and a drop does not
        // reach the fields.
        QMetaObject::invokeMethod(&main, "RunButtonClick");
        main.DropFiles({page.program.folder.path("other.qz")}, QPoint(10, 40));
    };
    page.select(operation);
    page.fill("a.qz", input2, "out.qz");
    // Each dialog is accepted with its preset values.
    if (operation == FileOperation::PickUpScenes)
        WhenShown<TSceneSelectForm>([](TSceneSelectForm& form) { form.OKButton->click(); });
    else if (operation == FileOperation::PickUpMolecules)
        WhenShown<TMolSelectForm>([](TMolSelectForm& form) { form.OKButton->click(); });
    page.sheet().RunButton->click();

    // One caption shows the invoked slot started no second run, and 4 steps match the cancel
    // taking effect at step 4.
    QCOMPARE(progress.captions.size(), std::size_t(1));
    QCOMPARE(progress.steps, 4);
    QVERIFY(page.program.desktop.shell.opened.empty());
    QVERIFY(page.program.desktop.notices.messages.empty());
    QVERIFY(!main.isRunning());
    QVERIFY(page.sheet().RunButton->isEnabled());
    // The drop made during the run left Input File 1 as it was.
    QCOMPARE(page.sheet().InputFile1Edit->text(), page.path("a.qz"));
    rv::QZReader stopped(page.program.folder.path("out.qz"));
    QCOMPARE(stopped.width(), width);
    QCOMPARE(stopped.header().NScene, 3);
    // The output holds exactly the 3 finished scenes, and its size equals the full size for that
    // header, so no partial scene remains.
    QCOMPARE(QFileInfo(page.path("out.qz")).size(), rv::CompleteFileBytes(stopped.header(), width));
}

void FileProcessWindowTest::refusedOperationsCreateNothing_data()
{
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<QStringList>("fields");  // Input 1, Input 2, Output: names in the folder, or empty
    QTest::addColumn<QString>("dialog");      // what the user types in the dialog, "cancel" to cancel it
    // "*" means exactly one message, whatever its text; a leading "@name" becomes that file's
    // path. Empty fields refuse the run without any message.
    QTest::addColumn<QString>("message");     // "@name " stands for the file's path
    QTest::addColumn<QString>("error");
    QTest::newRow("output field empty") << FileOperation::ConvertWidth << QStringList{"a.qz", "", ""} << "" << "" << "";
    QTest::newRow("input 1 field empty") << FileOperation::ConvertWidth << QStringList{"", "", "out.qz"} << "" << "" << "";
    QTest::newRow("input 2 field empty") << FileOperation::Connect << QStringList{"a.qz", "", "out.qz"} << "" << "" << "";
    QTest::newRow("input 1 missing") << FileOperation::ConvertWidth << QStringList{"none.qz", "", "out.qz"} << ""
                                     << "@none.qz is not QZ file!" << "";
    QTest::newRow("input 2 not a QZ file") << FileOperation::Combine << QStringList{"a.qz", "text.dat", "out.qz"} << ""
                                           << "@text.dat is not QZ file!" << "";
    QTest::newRow("connecting different molecules") << FileOperation::Connect << QStringList{"a.qz", "other.qz", "out.qz"} << ""
                                                    << "MolType is different!" << "";
    QTest::newRow("output names the input") << FileOperation::PickUpMolecules << QStringList{"a.qz", "", "a.qz"} << "" << "*" << "";
    QTest::newRow("scene dialog cancelled") << FileOperation::PickUpScenes << QStringList{"a.qz", "", "out.qz"} << "cancel" << "" << "";
    QTest::newRow("step 0") << FileOperation::PickUpScenes << QStringList{"a.qz", "", "out.qz"} << "0" << "*" << "";
    QTest::newRow("molecule dialog cancelled") << FileOperation::PickUpMolecules << QStringList{"a.qz", "", "out.qz"} << "cancel" << "" << "";
    QTest::newRow("molecule list not a number") << FileOperation::PickUpMolecules << QStringList{"a.qz", "", "out.qz"} << "1-x" << ""
                                                << "'x' is not a valid integer value";
}

void FileProcessWindowTest::refusedOperationsCreateNothing()
{
    QFETCH(FileOperation, operation);
    QFETCH(QStringList, fields);
    QFETCH(QString, dialog);
    QFETCH(QString, message);
    QFETCH(QString, error);
    Page page;
    // text.dat serves as an input that is not a QZ file.
    page.program.folder.write("text.dat", "1 2 3\n");
    // a.qz's bytes are kept, so the row whose output names the input can show the input was not
    // overwritten.
    const QByteArray before = page.program.folder.read("a.qz");
    WatchedProgress progress(*page.program.windows->ProgressForm);
    page.program.main().setProgress(progress);
    page.select(operation);
    page.fill(fields[0], fields[1], fields[2]);
    // The folder rule of Input File 1 is not what this test is about.
    for (int i = 1; i < 3; ++i) {
        // fill leaves empty names untouched, while Input File 1's folder rule may have filled
        // those fields; clearing them makes the empty rows really empty.
        if (fields[i].isEmpty())
            (i == 1 ? page.sheet().InputFile2Edit : page.sheet().OutputFileEdit)->clear();
    }
    // A dialog is scripted only when the row gives an answer. "0" is typed into Step.
    if (operation == FileOperation::PickUpScenes && !dialog.isEmpty()) {
        WhenShown<TSceneSelectForm>([dialog](TSceneSelectForm& form) {
            if (dialog == "cancel") {
                form.CancelButton->click();
            } else {
                TypeInto(form.StepEdit, dialog);
                form.OKButton->click();
            }
        });
    } else if (operation == FileOperation::PickUpMolecules && !dialog.isEmpty()) {
        WhenShown<TMolSelectForm>([dialog](TMolSelectForm& form) {
            if (dialog == "cancel") {
                form.CancelButton->click();
            } else {
                TypeInto(form.MolEdit, dialog);
                form.OKButton->click();
            }
        });
    }
    page.sheet().RunButton->click();

    const rv::test::RecordingNotices& notices = page.program.desktop.notices;
    if (message.isEmpty()) {
        QVERIFY(notices.messages.empty());
    } else {
        QCOMPARE(notices.messages.size(), std::size_t(1));
        if (message != "*") {
            // The first word, for example "@none.qz" in "@none.qz is not QZ file!", becomes the
            // path of none.qz, followed by " is not QZ file!".
            const QString name = message.section(' ', 0, 0);
            const QString expected =
                name.startsWith('@') ? page.path(name.mid(1)) + message.mid(name.size()) : message;
            QCOMPARE(QString::fromStdString(notices.messages.front()), expected);
        }
    }
    QCOMPARE(notices.errors, error.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{error.toStdString()});
    // No caption means the refusal came before any run began.
    QVERIFY(progress.captions.empty());
    QVERIFY(page.program.desktop.shell.opened.empty());
    // out.qz is never created by a refused run.
    QVERIFY(!page.exists("out.qz"));
    QCOMPARE(page.program.folder.read("a.qz"), before);
    QVERIFY(!page.program.main().isRunning());
}

void FileProcessWindowTest::sceneDialogKeepsFromAndStepBetweenRuns()
{
    Page page;
    // The dialog shows many.qz as having 250 scenes.
    rv::TQZHeader many = rv::test::MakeHeader(1, 2, 0, 250);
    rv::test::MakeQZFile(page.program.folder.path("many.qz"), rv::QZWidth::QZ16, many);
    page.select(FileOperation::PickUpScenes);
    struct Shown {
        QString nScene, from, to, step;
    };
    QList<Shown> shown;
    auto answer = [&](const QString& from, const QString& step) {
        // shown is captured by reference so it collects every dialog; from and step are copied,
        // since each handler runs later. An empty value leaves the dialog's preset in place.
        WhenShown<TSceneSelectForm>([&shown, from, step](TSceneSelectForm& form) {
            shown << Shown{form.NSceneEdit->text(), form.FromEdit->text(), form.ToEdit->text(), form.StepEdit->text()};
            // The scene count is shown but cannot be edited.
            QVERIFY(!form.NSceneEdit->isEnabled());
            if (!from.isEmpty())
                TypeInto(form.FromEdit, from);
            if (!step.isEmpty())
                TypeInto(form.StepEdit, step);
            form.OKButton->click();
        });
    };
    page.fill("many.qz", "", "first.qz");
    // From 5 with step 2 over 250 scenes picks 5, 7, ..., 249, which makes (249 - 5) / 2 + 1 = 123
    // scenes.
    answer("5", "2");
    page.sheet().RunButton->click();
    page.fill("a.qz", "", "second.qz");
    // Both presets are kept. On a.qz's 5 scenes, From 5 and To 5 give a single scene.
    answer("", "");
    page.sheet().RunButton->click();

    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].nScene, QStringLiteral("250"));
    QCOMPARE(shown[0].to, QStringLiteral("250"));
    QCOMPARE(shown[0].from, QStringLiteral("1"));
    QCOMPARE(shown[0].step, QStringLiteral("1"));
    // The new input's count, the user's From and Step.
    QCOMPARE(shown[1].nScene, QStringLiteral("5"));
    QCOMPARE(shown[1].to, QStringLiteral("5"));
    QCOMPARE(shown[1].from, QStringLiteral("5"));
    QCOMPARE(shown[1].step, QStringLiteral("2"));
    QCOMPARE(rv::QZReader(page.program.folder.path("first.qz")).header().NScene, 123);
    QCOMPARE(rv::QZReader(page.program.folder.path("second.qz")).header().NScene, 1);
}

void FileProcessWindowTest::moleculeDialogAlwaysOffersEveryMolecule()
{
    Page page;
    // The dialog offers forty.qz as molecules 1-40.
    rv::test::MakeQZFile(page.program.folder.path("forty.qz"), rv::QZWidth::QZ32, rv::test::MakeHeader(1, 40, 0, 2));
    page.select(FileOperation::PickUpMolecules);
    QStringList offered;
    QList<QWidget*> focused;
    auto answer = [&](const QString& typed) {
        // Typing "3-5" each time does not carry over: the next dialog offers the input's full
        // range again. Enter in the molecule field accepts the dialog.
        WhenShown<TMolSelectForm>([&offered, &focused, typed](TMolSelectForm& form) {
            offered << form.MolEdit->text();
            focused << form.focusWidget();
            TypeInto(form.MolEdit, typed);
            QTest::keyClick(form.MolEdit, Qt::Key_Return);
        });
    };
    // Every run writes out.qz, so the last one, from a.qz, decides what the check below reads.
    for (const char* input : {"forty.qz", "forty.qz", "a.qz"}) {
        page.fill(input, "", "out.qz");
        answer("3-5");
        page.sheet().RunButton->click();
    }
    QCOMPARE(offered, (QStringList{"1-40", "1-40", "1-6"}));
    // The molecule field holds the focus when the dialog opens.
    QCOMPARE(focused.first(), page.program.windows->MolSelectForm->MolEdit);
    // The last run, 3-5 taken from a.qz's 6 molecules, leaves 3 molecules.
    QCOMPARE(rv::QZReader(page.program.folder.path("out.qz")).header().NMol, 3);
}

QTEST_MAIN(FileProcessWindowTest)
#include "FileProcessWindowTest.moc"
