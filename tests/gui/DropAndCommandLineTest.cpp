// Files reaching the File Processing page from outside: dropped on the main
// window by point (the field rectangles without their edges), several at
// once in the shell's order on either page, names cut to 259 characters,
// and a QZ file named first on the command line.
#include "tests/gui/GuiTestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace rv::ui;
using namespace rv::ui::test;
using rv::FileOperation;

namespace {

// Gathers the fields' texts in the order given, so that one QCOMPARE checks every field together
// and a failure prints all of them.
QStringList Texts(const QList<QLineEdit*>& fields)
{
    QStringList texts;
    for (const QLineEdit* field : fields)
        texts << field->text();
    return texts;
}

// Returns the fields in the order Input File 1, Input File 2, Output File; the "field" index 0, 1,
// 2 of oneFileGoesByThePoint and the "fields" columns of the other tests rely on this order.
QList<QLineEdit*> FileProcessFields(Program& program)
{
    TFileProcessTabSheet& sheet = program.fileProcess();
    return {sheet.InputFile1Edit, sheet.InputFile2Edit, sheet.OutputFileEdit};
}

} // namespace

class DropAndCommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points the standard locations at test folders instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void oneFileGoesByThePoint_data();
    void oneFileGoesByThePoint();
    void severalFilesInTheShellsOrder_data();
    void severalFilesInTheShellsOrder();
    void longNamesAreCut_data();
    void longNamesAreCut();
    void qzFileFirstOnTheCommandLine_data();
    void qzFileFirstOnTheCommandLine();
    void noControlTakesADrop();
};

// A field takes a dropped file only strictly inside its rectangle. For Input File 2 at 88, 250,
// 350 x 23, that means 88 < x < 438 and 250 < y < 273. So 89, 251 and 437, 272 count as inside,
// while 88 and 438 (x) and 250 and 273 (y) lie on the edges. A point on an edge, or one on no
// field at all, sends the file to Input File 1 (index 0).
void DropAndCommandLineTest::oneFileGoesByThePoint_data()
{
    // Points on the page; the fields are Input File 2 at 88, 250, 350 x 23
    // and Output File at 88, 300, 350 x 23.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<FileOperation>("operation");
    QTest::addColumn<int>("field");  // 0 Input File 1, 1 Input File 2, 2 Output File
    QTest::newRow("inside Input File 1") << QPoint(200, 210) << FileOperation::Connect << 0;
    QTest::newRow("inside Input File 2, top-left corner") << QPoint(89, 251) << FileOperation::Connect << 1;
    QTest::newRow("inside Input File 2, bottom-right corner") << QPoint(437, 272) << FileOperation::Connect << 1;
    QTest::newRow("Input File 2's left edge") << QPoint(88, 260) << FileOperation::Connect << 0;
    QTest::newRow("Input File 2's top edge") << QPoint(200, 250) << FileOperation::Connect << 0;
    QTest::newRow("Input File 2's right edge") << QPoint(438, 260) << FileOperation::Connect << 0;
    QTest::newRow("Input File 2's bottom edge") << QPoint(200, 273) << FileOperation::Connect << 0;
    // ConvertWidth disables Input File 2, yet the expected index 1 shows a disabled field still
    // takes a drop at its point.
    QTest::newRow("Input File 2 disabled") << QPoint(200, 260) << FileOperation::ConvertWidth << 1;
    QTest::newRow("inside Output File") << QPoint(300, 310) << FileOperation::Connect << 2;
    // The bottom edge of Output File is 300 + 23 = 323, so this point falls back to Input File 1.
    QTest::newRow("Output File's bottom edge") << QPoint(300, 323) << FileOperation::Connect << 0;
    QTest::newRow("the label of Input File 2") << QPoint(20, 258) << FileOperation::Connect << 0;
    QTest::newRow("the button of Output File") << QPoint(450, 310) << FileOperation::Connect << 0;
    QTest::newRow("the radio group") << QPoint(200, 80) << FileOperation::PickUpMolecules << 0;
    QTest::newRow("the Run button") << QPoint(240, 440) << FileOperation::Connect << 0;
}

void DropAndCommandLineTest::oneFileGoesByThePoint()
{
    QFETCH(QPoint, point);
    QFETCH(FileOperation, operation);
    QFETCH(int, field);
    Program program;
    program.start();
    TMainForm& main = program.main();
    main.PageControl->setCurrentWidget(main.FileProcessTabSheet);
    // The operation is chosen before the fields are filled, because the chosen operation decides
    // whether Input File 2 is enabled.
    program.fileProcess().item(operation)->click();
    const QList<QLineEdit*> fields = FileProcessFields(program);
    // Texts in all three, so that Input File 1's folder rule changes nothing.
    const QStringList before{"/in/1.qz", "/in/2.qz", "/out/3.qz"};
    for (int i = 0; i < 3; ++i)
        fields[i]->setText(before[i]);

    const QString dropped = QStringLiteral("/dropped/x.dat");
    // The point is given in page coordinates and mapped into the main window's, which is where
    // DropFiles takes it.
    main.DropFiles({dropped.toStdString()}, main.FileProcessTabSheet->mapTo(&main, point));
    // Only the field chosen by the point changes; the other two keep their texts from before.
    QStringList expected = before;
    expected[field] = dropped;
    QCOMPARE(Texts(fields), expected);
}

// Several files ignore the drop point and fill the fields in the order they come. "<folder>"
// stands for the program's folder with a trailing '/'. In the first row, 1.qz in Input File 1
// fills the empty fields with its folder, and 2.qz then replaces Input File 2. On Make QZ, the
// expected Mask and QZ texts are the values listed here, such as mask.dat, or b.qz after two
// position files.
void DropAndCommandLineTest::severalFilesInTheShellsOrder_data()
{
    QTest::addColumn<bool>("fileProcessing");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("fields");  // Make: Pos, Mask, QZ; File Processing: In 1, In 2, Out
    QTest::addColumn<bool>("setupLoaded");
    QTest::newRow("two on File Processing") << true << QStringList{"1.qz", "2.qz"}
                                            << QStringList{"1.qz", "2.qz", "<folder>"} << false;
    QTest::newRow("three on File Processing, not looked at") << true << QStringList{"1.qz", "s.ini", "3.dat"}
                                                             << QStringList{"1.qz", "s.ini", "3.dat"} << false;
    QTest::newRow("setup, QZ, position and QZ files on Make QZ")
        << false << QStringList{"s.ini", "a.qz", "b.dat", "c.qz"} << QStringList{"b.dat", "mask.dat", "c.qz"} << true;
    QTest::newRow("two position files on Make QZ") << false << QStringList{"a.dat", "b.dat"}
                                                   << QStringList{"b.dat", "mask.dat", "b.qz"} << false;
}

void DropAndCommandLineTest::severalFilesInTheShellsOrder()
{
    QFETCH(bool, fileProcessing);
    QFETCH(QStringList, names);
    QFETCH(QStringList, fields);
    QFETCH(bool, setupLoaded);
    Program program;
    QStringList paths;
    for (const QString& name : names) {
        // A name ending in .ini gets a setup text that declares two header entries. Every other
        // name gets the line "4 0.5".
        const bool setup = name.endsWith(".ini");
        paths << QString::fromStdString(
            program.folder.write(name, setup ? SetupText({"Num. of Scenes", "Time Step"}) : QByteArray("4 0.5\n")));
    }
    program.start();
    TMainForm& main = program.main();
    main.PageControl->setCurrentWidget(fileProcessing ? static_cast<QWidget*>(main.FileProcessTabSheet)
                                                      : main.MakeQZTabSheet);
    if (fileProcessing)  // several files fill Input File 2 also when it is disabled
        program.fileProcess().item(FileOperation::ToPositionFile)->click();
    // The MIME data is owned here and must outlive both delivery calls.
    const std::unique_ptr<QMimeData> data(FileDropData(paths));
    // 5, 5 is a point on no field, which does not matter here, since several files do not go by
    // point.
    QVERIFY(DeliverDrop(&main, QPoint(5, 5), data.get()));

    const QList<QLineEdit*> shown =
        fileProcessing ? FileProcessFields(program)
                       : QList<QLineEdit*>{program.make().PosFileEdit, program.make().MaskFileEdit,
                                           program.make().QZFileEdit};
    QStringList expected;
    for (const QString& name : fields)
        expected << (name == "<folder>" ? QString::fromStdString(program.folder.path("")) + '/'
                                        : QString::fromStdString(program.folder.path(name)));
    QCOMPARE(Texts(shown), expected);
    // A loaded setup shows up as the "Time Step" entry in the header layout list.
    QCOMPARE(Entries(*program.header().HeaderListBox).contains("Time Step"), setupLoaded);
    if (setupLoaded)  // the position file was read with the layout loaded before it
        QCOMPARE(program.make().DtEdit->text(), QStringLiteral("0.500"));
}

// Names are cut to 259 characters. "/d/" is 3 characters, so 3 + 256 = 259 is kept whole, while
// 260 loses its last "b". In the last row, 3 + 297 = 300 characters of a two-byte letter keep 3 +
// 256 characters, which shows the cut counts characters and not UTF-8 bytes.
void DropAndCommandLineTest::longNamesAreCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    const QString folder = QStringLiteral("/d/");
    QTest::newRow("259 characters") << folder + QString(256, 'a') << folder + QString(256, 'a');
    QTest::newRow("260 characters") << folder + QString(256, 'a') + "b" << folder + QString(256, 'a');
    QTest::newRow("300 characters, two bytes each") << folder + QString(297, QChar(0xe9))
                                                    << folder + QString(256, QChar(0xe9));
}

void DropAndCommandLineTest::longNamesAreCut()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    Program program;
    program.start();
    TMainForm& main = program.main();
    main.PageControl->setCurrentWidget(main.FileProcessTabSheet);
    // One name by point, and the same name among several.
    main.DropFiles({name.toStdString()}, QPoint(5, 5));
    QCOMPARE(program.fileProcess().InputFile1Edit->text(), kept);
    // With three names, the third goes to Output File, so the long name is cut there as well.
    main.DropFiles({"/a.qz", "/b.qz", name.toStdString()}, QPoint(5, 5));
    QCOMPARE(program.fileProcess().OutputFileEdit->text(), kept);
}

// "@" alone stands for the program's folder with a trailing '/'. A first argument ending in .QZ,
// in either case, fills Input File 1, and its folder fills the empty fields; a bare name adds no
// folder. When a position file comes first, the fields stay empty, the Make QZ page is shown and
// its Pos field holds the expected name.
void DropAndCommandLineTest::qzFileFirstOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");  // "@name": a file of the program's folder
    QTest::addColumn<QStringList>("fields");     // In 1, In 2, Out
    QTest::addColumn<QString>("posFile");
    QTest::newRow("run.QZ with its folder") << QStringList{"@run.QZ", "@a.dat"}
                                            << QStringList{"@run.QZ", "@", "@"} << "";
    QTest::newRow("run.qz without a folder") << QStringList{"run.qz"} << QStringList{"run.qz", "", ""} << "";
    QTest::newRow("a QZ file after a position file") << QStringList{"@a.dat", "@run.qz"}
                                                     << QStringList{"", "", ""} << "@run.qz";
}

void DropAndCommandLineTest::qzFileFirstOnTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fields);
    QFETCH(QString, posFile);
    Program program;
    // Turns "@name" into a path in the program's folder and "@" into the folder followed by '/';
    // any other text is returned unchanged.
    auto resolve = [&](const QString& text) {
        if (!text.startsWith('@'))
            return text;
        return text == "@" ? QString::fromStdString(program.folder.path("")) + '/'
                           : QString::fromStdString(program.folder.path(text.mid(1)));
    };
    // Only a.dat is written; run.qz and run.QZ are never created.
    program.folder.write("a.dat", "1\n");
    std::vector<std::string> given;
    for (const QString& argument : arguments)
        given.push_back(resolve(argument).toStdString());
    program.start(given);
    TMainForm& main = program.main();
    QStringList expected;
    for (const QString& field : fields)
        expected << resolve(field);
    QCOMPARE(Texts(FileProcessFields(program)), expected);
    // An empty posFile means the File Processing page must be current; otherwise Make QZ must be.
    QCOMPARE(main.PageControl->currentWidget(),
             posFile.isEmpty() ? static_cast<QWidget*>(main.FileProcessTabSheet) : main.MakeQZTabSheet);
    // resolve("") returns "", so the rows without a position file expect an empty Pos field.
    QCOMPARE(program.make().PosFileEdit->text(), resolve(posFile));
}

// A file manager's drag carries the names as text too. Wherever it is
// dropped, on a field, a button, a label or the radio group, the window's
// rules take it and no field pastes the text.
void DropAndCommandLineTest::noControlTakesADrop()
{
    Program program;
    program.start();
    TMainForm& main = program.main();
    // The window has to be exposed before the children's visibility and positions hold their real
    // values.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString dropped = QStringLiteral("/dropped/x.dat");
    const std::unique_ptr<QMimeData> data(FileDropData({dropped}));
    TMakeQZTabSheet& make = program.make();
    TFileProcessTabSheet& sheet = program.fileProcess();
    // Describes one page: the page widget, its file fields and how to fill them.
    struct Page {
        QWidget* sheet;
        QList<QLineEdit*> fields;  // the one by default first, then those taken by the point
        std::function<void()> fill;  // puts a name into every field
    };
    const Page pages[] = {
        {&make,
         {make.PosFileEdit, make.MaskFileEdit, make.QZFileEdit},
         [&] {
             // The Make QZ fields are filled through program.page() rather than by setting the
             // line edits directly.
             for (rv::MakeField field : {rv::MakeField::PosFile, rv::MakeField::MaskFile, rv::MakeField::QZFile})
                 program.page().setText(field, "/data/a.dat");
         }},
        {&sheet,
         {sheet.InputFile1Edit, sheet.InputFile2Edit, sheet.OutputFileEdit},
         [&] {
             for (QLineEdit* field : {sheet.InputFile1Edit, sheet.InputFile2Edit, sheet.OutputFileEdit})
                 field->setText(QStringLiteral("/data/a.dat"));
         }},
    };
    for (const Page& page : pages) {
        main.PageControl->setCurrentWidget(page.sheet);
        const QList<QWidget*> controls = page.sheet->findChildren<QWidget*>();
        // Guards against an empty child list, which would let the loop below pass without checking
        // anything.
        QVERIFY(controls.size() > 10);
        for (QWidget* control : controls) {
            // Only visible controls can be hit by a drop at their centre.
            if (!control->isVisible())
                continue;
            // Refilling before each drop keeps an earlier drop's text from making this check pass
            // by itself.
            page.fill();
            // The control's centre is mapped into main-window coordinates, because the drop is
            // delivered to the main window.
            const QPoint point = control->mapTo(&main, control->rect().center());
            QVERIFY2(DeliverDrop(&main, point, data.get()), qPrintable(control->objectName()));
            // The expected target is the page's default field, unless the control is itself one of
            // the page's point fields. A button or label lying beside a field still expects the
            // default.
            QLineEdit* target = page.fields.front();
            if (page.fields.contains(control) && control != target)
                target = static_cast<QLineEdit*>(control);
            // On failure, the message names the control, its class and what the target field
            // holds.
            QVERIFY2(target->text() == dropped,
                     qPrintable(control->objectName() + ' ' + control->metaObject()->className() + ": "
                                + target->objectName() + " holds " + target->text()));
        }
    }

    // The header layout window: a position file dropped anywhere is read.
    THeaderForm& header = program.header();
    // The header window must be shown and exposed before its children are visible.
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    for (QWidget* control : header.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        // Resetting the Pos field before each drop means each check sees that drop's own result.
        program.page().setText(rv::MakeField::PosFile, "/data/a.dat");
        // Here the drop goes to the control itself, in the control's own coordinates, instead of
        // through the main window.
        QVERIFY2(DeliverDrop(control, control->rect().center(), data.get()), qPrintable(control->objectName()));
        QCOMPARE(make.PosFileEdit->text(), dropped);
    }
}

QTEST_MAIN(DropAndCommandLineTest)
#include "DropAndCommandLineTest.moc"
