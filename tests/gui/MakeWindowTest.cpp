// The main window's "Make QZ" page driven like a user: typing, clicking,
// pressing keys; its places and defaults, its rules shown through the
// model, the windows beside it and the Make QZ run.
#include "dialogs/ProgressUnit.h"
#include "qtsupport/WindowLook.h"
#include "qzformat/QZReader.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestData.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <random>
#include <thread>

using namespace rv::ui;
using namespace rv::ui::test;

namespace {

// Shifts the row by one, so test row 0 reads the form's row 1 and the form's row 0 is never read
// here; Cell(form, 1, 0) reads cellText(2, 0), which badCountKeepsTheRest expects to be "6-8".
QString Cell(const TEditSizeForm& form, int row, int column)
{
    return form.cellText(row + 1, column);
}

QStringList Preview(Program& program)
{
    // Splits the header window's plain text on '\n' with empty parts kept, so an empty preview
    // still gives one empty string; positionFilePreview relies on the list always having one entry
    // per preview line.
    return program.header().PosHeaderRichEdit->toPlainText().split(QLatin1Char('\n'));
}

// Copies the bundled example (position file, mask file, setup file) into
// the program's folder.
void CopyExample(Program& program)
{
    // Each file is removed first because QFile::copy does not overwrite an existing target, and a
    // copy left by an earlier run would make the QVERIFY fail.
    for (const char* name : {"lj-melt.dat", "mask.dat", "lj-melt.ini"}) {
        QFile::remove(QString::fromStdString(program.folder.path(name)));
        QVERIFY(QFile::copy(QString::fromStdString(rv::test::ExampleFile(name)), QString::fromStdString(program.folder.path(name))));
    }
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    // Public so a test can reset it to zero before asking for a repaint and read it afterwards.
    int paints = 0;

protected:
    // Counts Paint events and then defers to QObject::eventFilter, which returns false, so the
    // event still reaches the watched widget and the painting itself is not suppressed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each private slot is one test run by QTest in declaration order; a slot named X_data fills the
// table of rows that QFETCH reads in slot X, which then runs once per row.
class MakeWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test; the test mode points QStandardPaths at test-only locations, so
    // the program under test neither reads nor overwrites the user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startsWithTheDefaults();
    void controlsInPlace_data();
    void controlsInPlace();
    void labelsInPlace();
    void tabOrder();

    void countRules_data();
    void countRules();
    void bondStates_data();
    void bondStates();
    void badCountKeepsTheRest();
    void setTextsShowTheirStart();
    void maskFileBox();

    void positionFilePreview_data();
    void positionFilePreview();
    void missingPositionFileDisablesTheButtons();
    void fileButtonsAskTheOpenDialog();

    void windowsBesideTheMainWindow();
    void enterClicksMakeQZ();
    void makeRunGivesTheBytesOfQztool();
    void cancelledRunKeepsCompleteScenesAndBlocksASecondRun();
    void longSceneKeepsTheProgressWindowAlive();
    void closingDuringARunAsks_data();
    void closingDuringARunAsks();
    void enterAtTheStopQuestionGoesOn();
    void emptyFileFieldIsNamed_data();
    void emptyFileFieldIsNamed();
    void zeroRegionIsAnError_data();
    void zeroRegionIsAnError();
};

void MakeWindowTest::startsWithTheDefaults()
{
    // Started with no arguments, so no setup file and no position file are given and every field
    // shows its built-in value.
    Program program;
    program.start();
    TMainForm& main = program.main();
    QCOMPARE(main.windowTitle(), QStringLiteral("RE Vedudod Ver.1.03"));
    QCOMPARE(main.pos(), QPoint(150, 100));
    QCOMPARE(main.size(), QSize(490, 500));
    QCOMPARE(main.PageControl->count(), 2);
    QCOMPARE(main.PageControl->tabText(0), QStringLiteral("Make QZ"));
    QCOMPARE(main.PageControl->tabText(1), QStringLiteral("File Processing"));
    QCOMPARE(main.PageControl->currentWidget(), main.MakeQZTabSheet);
    // The tab height is fixed at 20 pixels, independent of the style's default.
    QCOMPARE(main.PageControl->tabBar()->tabRect(0).height(), 20);
    QCOMPARE(program.header().PosHeaderRichEdit->toPlainText(), QString());
    // The edit-size window already has 9 rows here, before any count is typed.
    QCOMPARE(program.editSize().rowCount(), 9);
    // No setup file of the user's: built-in settings, silently, and the
    // keys start in the first field.
    QVERIFY(program.desktop.notices.errors.empty());
    QCOMPARE(main.focusWidget(), program.make().PosFileEdit);
}

void MakeWindowTest::controlsInPlace_data()
{
    // One row per control of the page as it looks right after start, with no files loaded: its
    // object name, geometry in page coordinates, text, tooltip and enabled state.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    // Filled per axis by arg(), e.g. region.arg("X Minimum") gives "Reageon Size (X Minimum)", the
    // spelling the tooltips carry.
    const QString region = QStringLiteral("Reageon Size (%1)");
    // The row tag and the "name" column hold the same string, because the test finds the control
    // by its object name.
    auto row = [](const char* name, QRect place, const QString& text, const QString& hint, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << place << text << hint << enabled;
    };
    row("PosFileEdit", {90, 20, 350, 23}, "", "", true);
    row("PosFileButton", {440, 19, 20, 25}, "...", "", true);
    row("MolTypeEdit", {105, 70, 50, 23}, "0", "Number of Atoms in Molecule (0 for Different Molecules)", true);
    row("NMolEdit", {235, 70, 50, 23}, "0", "Number of Total Molecules", true);
    row("NMol1Edit", {305, 70, 50, 23}, "0", "Number of Molecules (Color by Number of Bonds)", true);
    row("NMol2Edit", {375, 70, 50, 23}, "0", "Number of Molecules (Color by Mask File)", true);
    row("NBondEdit", {105, 100, 50, 23}, "0", "Number of Total Bonds", true);
    row("NSceneEdit", {235, 100, 50, 23}, "0", "Number of Scenes", true);
    row("Vlx1Edit", {105, 135, 60, 23}, "0.000", region.arg("X Minimum"), true);
    row("Vlx2Edit", {235, 135, 60, 23}, "0.000", region.arg("X Maximum"), true);
    row("Vly1Edit", {105, 165, 60, 23}, "0.000", region.arg("Y Minimum"), true);
    row("Vly2Edit", {235, 165, 60, 23}, "0.000", region.arg("Y Maximum"), true);
    row("Vlz1Edit", {105, 195, 60, 23}, "0.000", region.arg("Z Minimum"), true);
    row("Vlz2Edit", {235, 195, 60, 23}, "0.000", region.arg("Z Maximum"), true);
    row("Time0Edit", {105, 230, 70, 23}, "0.00", "Initial Time [ps]", true);
    row("DtEdit", {235, 230, 60, 23}, "0.000", "Time Step [ps]", true);
    row("HeaderTypeButton", {320, 140, 145, 25}, "Change Header Type", "", true);
    // Edit Size and Make QZ start disabled; positionFilePreview shows that both turn on once the
    // position file exists.
    row("EditSizeButton", {353, 180, 78, 25}, "Edit Size", "", false);
    // Disabled while both molecule counts are 0; the "two groups" row of countRules shows it
    // enabled once a group has molecules.
    row("ColorEdit", {420, 230, 50, 23}, "0", "Default Color of Mol. 2", false);
    // The bond fields and the checkbox start disabled because NBond is 0, the state the "NBond 0"
    // row of bondStates reproduces.
    row("BondLength11Edit", {190, 280, 60, 23}, "2.000", "Bond Length (between Molecular 1 and Molecular 1)", false);
    row("BondLength12Edit", {300, 280, 60, 23}, "3.000", "", false);
    row("BondLength22Edit", {410, 280, 60, 23}, "4.000", "", false);
    row("CalcBondCheckBox", {144, 310, 193, 17}, "Calculate Bond Only Once", "", false);
    row("MaskFileCheckBox", {5, 353, 80, 17}, "Mask File:", "", true);
    // The mask field and its button follow MaskFileCheckBox, which starts unchecked.
    row("MaskFileEdit", {90, 350, 350, 23}, "", "", false);
    row("MaskFileButton", {440, 349, 20, 25}, "...", "", false);
    row("QZFileEdit", {90, 380, 350, 23}, "", "", true);
    row("QZFileButton", {440, 379, 20, 25}, "...", "", true);
    row("QZ32CheckBox", {189, 410, 105, 17}, "QZ32 Format", "", true);
    row("MakeQZButton", {209, 435, 75, 25}, "Make QZ", "", false);
}

void MakeWindowTest::controlsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    Program program;
    program.start();
    // findChild searches all descendants, so the next check that the parent is the page itself is
    // what makes the geometry comparison meaningful in page coordinates.
    auto* control = program.make().findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &program.make());
    QCOMPARE(control->geometry(), place);
    // Every row is either a line edit or a button or checkbox; both of the latter derive from
    // QAbstractButton, so the cast in the else branch finds the text.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        QCOMPARE(field->text(), text);
    else
        QCOMPARE(qobject_cast<QAbstractButton*>(control)->text(), text);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->isEnabled(), enabled);
    // Compares the family the font actually resolved to, via QFontInfo, so a substituted family on
    // the test machine matches as long as both sides resolve alike.
    QCOMPARE(control->fontInfo().family(), QFontInfo(WindowFont()).family());
    // The largest size whose lines are at most 15 pixels high.
    QFont larger = control->font();
    // For instance, if 12 pixels gives a 15-pixel line and 13 pixels gives 16, the two checks
    // below pass; a size of 11 would fail the second check whenever 12 still fits.
    larger.setPixelSize(larger.pixelSize() + 1);
    QVERIFY(QFontMetrics(control->font()).height() <= 15);
    QVERIFY(QFontMetrics(larger).height() > 15);
}

void MakeWindowTest::labelsInPlace()
{
    // Labels are keyed by their text, so two labels with the same text would collapse into one
    // entry and change the size checked at the end.
    Program program;
    program.start();
    QMap<QString, QPoint> shown;
    for (const QLabel* label : program.make().findChildren<QLabel*>())
        shown.insert(label->text(), label->pos());
    // 23 labels; "Mask File:" is absent because it is the text of a checkbox, not a label.
    const QList<std::pair<QString, QPoint>> expected = {
        {"Pos. File:", {30, 24}}, {"MolType:", {45, 74}},  {"NMol:", {190, 74}},   {"=", {290, 74}},
        {"NMol1", {310, 55}},     {"+", {360, 74}},        {"NMol2", {380, 55}},   {"NBond:", {55, 104}},
        {"NScene:", {175, 104}},  {"Vlx1:", {65, 139}},    {"Vly1:", {65, 169}},   {"Vlz1:", {65, 199}},
        {"Vlx2:", {195, 139}},    {"Vly2:", {195, 169}},   {"Vlz2:", {195, 199}},  {"Time0:", {55, 234}},
        {"Dt:", {205, 234}},      {"Default Color:", {320, 234}}, {"Bond Length", {60, 284}},
        {"(1-1)", {150, 284}},    {"(1-2)", {260, 284}},   {"(2-2)", {370, 284}},  {"QZ File:", {30, 384}},
    };
    // A label not found reads as (-1, -1) and fails the comparison.
    for (const auto& [text, point] : expected)
        QCOMPARE(shown.value(text, QPoint(-1, -1)), point);
    // Catches labels on the page that the list does not name.
    QCOMPARE(shown.size(), expected.size());
}

void MakeWindowTest::tabOrder()
{
    Program program;
    // The setup file and the position file are both loaded so that every control is enabled; Tab
    // skips disabled widgets, and the order would then come out shorter.
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    TMakeQZTabSheet& make = program.make();
    // Everything enabled: both groups, bonds and the mask file.
    QVERIFY(make.ColorEdit->isEnabled() && make.BondLength12Edit->isEnabled() && make.MaskFileEdit->isEnabled());
    // Key clicks only move the focus in an active window; without this,
    // QApplication::focusWidget() can be null and the loop would dereference it.
    program.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.main()));

    make.PosFileEdit->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // 28 presses give 29 names, one for the start and one per press, matching the list below.
    for (int i = 0; i < 28; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // NMolEdit is not in the order: Tab goes from MolTypeEdit straight to NMol1Edit.
    const QStringList expected{
        "PosFileEdit", "PosFileButton", "MolTypeEdit", "NMol1Edit", "NMol2Edit", "NBondEdit", "NSceneEdit",
        "Vlx1Edit", "Vlx2Edit", "Vly1Edit", "Vly2Edit", "Vlz1Edit", "Vlz2Edit", "Time0Edit", "DtEdit",
        "HeaderTypeButton", "EditSizeButton", "ColorEdit", "BondLength11Edit", "BondLength12Edit",
        "BondLength22Edit", "CalcBondCheckBox", "MaskFileCheckBox", "MaskFileEdit", "MaskFileButton",
        "QZFileEdit", "QZFileButton", "QZ32CheckBox", "MakeQZButton"};
    QCOMPARE(order, expected);
}

void MakeWindowTest::countRules_data()
{
    // Text typed into NMol1, NMol2 and MolType, then the expected NMol text, the row count of the
    // edit-size form and its first two rows.
    QTest::addColumn<QString>("nMol1");
    QTest::addColumn<QString>("nMol2");
    QTest::addColumn<QString>("molType");
    QTest::addColumn<QString>("nMol");
    QTest::addColumn<int>("rows");
    // Flattened as atoms, size, atoms, size; empty strings mean an empty cell.
    QTest::addColumn<QStringList>("firstRows");  // atoms, size of rows 1 and 2
    QTest::addColumn<bool>("colorEnabled");
    // 100 + 20 gives NMol 120 and 120 rows; group 1 covers 1-100 with size 1.0 and group 2 covers
    // 101-120 with size 2.0.
    QTest::newRow("two groups") << "100" << "20" << "0" << "120" << 120 << QStringList{"1-100", "1.0", "101-120", "2.0"} << true;
    QTest::newRow("second group only") << "0" << "5" << "0" << "5" << 5 << QStringList{"1-5", "2.0", "", ""} << true;
    QTest::newRow("no molecules") << "0" << "0" << "0" << "0" << 0 << QStringList{} << false;
    // A nonzero MolType drives the row count when both groups are 0: MolType 5 gives 5 rows, the
    // first covering atoms 1-5.
    QTest::newRow("MolType 5") << "0" << "0" << "5" << "0" << 5 << QStringList{"1-5", "1.0", "", ""} << false;
    // With MolType 3, the first row holds atom 1 at size 1.2 and the second holds atoms 2 and 3 at
    // size 0.6.
    QTest::newRow("MolType 3") << "0" << "0" << "3" << "0" << 3 << QStringList{"1", "1.2", "2,3", "0.6"} << false;
    // The first range keeps the text as typed, "1-007", while the second is computed from the
    // value 7: 7 + 1 = 8 to 7 + 2 = 9.
    QTest::newRow("NMol1 typed as 007") << "007" << "2" << "0" << "9" << 9 << QStringList{"1-007", "1.0", "8-9", "2.0"} << true;
    // "00" counts as 0, so only group 1 appears and the second row stays empty.
    QTest::newRow("NMol2 typed as 00") << "4" << "00" << "0" << "4" << 4 << QStringList{"1-4", "1.0", "", ""} << true;
}

void MakeWindowTest::countRules()
{
    QFETCH(QString, nMol1);
    QFETCH(QString, nMol2);
    QFETCH(QString, molType);
    QFETCH(QString, nMol);
    QFETCH(int, rows);
    QFETCH(QStringList, firstRows);
    QFETCH(bool, colorEnabled);
    Program program;
    program.start();
    TMakeQZTabSheet& make = program.make();
    TypeInto(make.NMol1Edit, "1");  // so that typing "0" is a change
    TypeInto(make.NMol1Edit, nMol1);
    TypeInto(make.NMol2Edit, nMol2);
    TypeInto(make.MolTypeEdit, molType);
    // NMol is NMol1 + NMol2 and is never typed into here.
    QCOMPARE(make.NMolEdit->text(), nMol);
    QCOMPARE(program.editSize().rowCount(), rows);
    for (int i = 0; i < firstRows.size(); ++i)
        QCOMPARE(Cell(program.editSize(), i / 2, i % 2), firstRows[i]);
    QCOMPARE(make.ColorEdit->isEnabled(), colorEnabled);
    QVERIFY(program.desktop.notices.errors.size() <= 1);  // only the missing start-up file
}

void MakeWindowTest::bondStates_data()
{
    // NMol1, NMol2 and NBond as typed, then the expected enabled state of the three bond-length
    // fields and of the checkbox.
    QTest::addColumn<QString>("nMol1");
    QTest::addColumn<QString>("nMol2");
    QTest::addColumn<QString>("nBond");
    QTest::addColumn<QList<bool>>("enabled");  // (1-1), (1-2), (2-2), Calculate Bond Only Once
    // With only group 1, only the 1-1 length matters; with only group 2, only the 2-2 length.
    QTest::newRow("first group only") << "5" << "0" << "12" << QList<bool>{true, false, false, true};
    QTest::newRow("second group only") << "0" << "5" << "12" << QList<bool>{false, false, true, true};
    QTest::newRow("both groups") << "5" << "5" << "12" << QList<bool>{true, true, true, true};
    QTest::newRow("NBond 0") << "5" << "5" << "0" << QList<bool>{false, false, false, false};
    // The empty text does not convert, so the state left by NBond 7 with both groups stays, as
    // badCountKeepsTheRest shows for the counts.
    QTest::newRow("NBond emptied") << "5" << "5" << "" << QList<bool>{true, true, true, true};
}

void MakeWindowTest::bondStates()
{
    QFETCH(QString, nMol1);
    QFETCH(QString, nMol2);
    QFETCH(QString, nBond);
    QFETCH(QList<bool>, enabled);
    Program program;
    program.start();
    TMakeQZTabSheet& make = program.make();
    // A nonzero NBond first, so that the groups typed next show their effect on the bond fields
    // and typing "0" later is a change.
    TypeInto(make.NBondEdit, "7");
    TypeInto(make.NMol1Edit, nMol1);
    TypeInto(make.NMol2Edit, nMol2);
    TypeInto(make.NBondEdit, nBond);
    QCOMPARE((QList<bool>{make.BondLength11Edit->isEnabled(), make.BondLength12Edit->isEnabled(),
                          make.BondLength22Edit->isEnabled(), make.CalcBondCheckBox->isEnabled()}),
             enabled);
}

void MakeWindowTest::badCountKeepsTheRest()
{
    Program program;
    program.start();
    // Clears whatever the start left behind, so the next comparison sees exactly the errors caused
    // by typing.
    program.desktop.notices.errors.clear();
    TMakeQZTabSheet& make = program.make();
    // 5 + 3 gives NMol 8, with group 2 covering atoms 6-8.
    TypeInto(make.NBondEdit, "4");
    TypeInto(make.NMol1Edit, "5");
    TypeInto(make.NMol2Edit, "3");
    QCOMPARE(make.NMolEdit->text(), QStringLiteral("8"));

    // Deleting the digits: the empty text does not convert.
    TypeInto(make.NMol1Edit, "");
    QCOMPARE(make.NMol1Edit->text(), QString());
    QCOMPARE(program.desktop.notices.errors, (std::vector<std::string>{"'' is not a valid integer value"}));
    // After the failed conversion, the values derived from 5 and 3 stay: NMol 8, 8 rows, the
    // second row "6-8", and the color and bond fields still enabled.
    QCOMPARE(make.NMolEdit->text(), QStringLiteral("8"));
    QCOMPARE(program.editSize().rowCount(), 8);
    QCOMPARE(Cell(program.editSize(), 1, 0), QStringLiteral("6-8"));
    QVERIFY(make.ColorEdit->isEnabled());
    QVERIFY(make.BondLength11Edit->isEnabled());
}

// A number or a name wider than its field that the program puts there shows
// its start; what the user types keeps the cursor where the typing left it.
void MakeWindowTest::setTextsShowTheirStart()
{
    Program program;
    program.start();
    TMakeQZTabSheet& make = program.make();
    const QString longName = QStringLiteral("/a/folder/of/runs/with/a/long/name/trajectory.qz");
    // setText goes through the program's page rather than the keyboard, which is the case where
    // the start of the text must be shown.
    program.page().setText(rv::MakeField::NBond, "8000000");
    program.page().setText(rv::MakeField::QZFile, longName.toStdString());
    for (QLineEdit* field : {make.NBondEdit, make.QZFileEdit}) {
        // Ensures the text is wide enough, over half the field, that where the view starts
        // actually matters; cursor position 0 is the first character.
        QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) > field->width() / 2);
        QCOMPARE(field->cursorPosition(), 0);
    }
    QCOMPARE(make.QZFileEdit->text(), longName);
    TypeInto(make.NMol2Edit, "500");
    // "500" typed leaves the cursor after its 3 characters, while NMolEdit, filled by the program
    // from the sum, shows its start.
    QCOMPARE(make.NMol2Edit->cursorPosition(), 3);
    QCOMPARE(make.NMolEdit->cursorPosition(), 0);
}

void MakeWindowTest::maskFileBox()
{
    Program program;
    program.start();
    TMakeQZTabSheet& make = program.make();
    // The field is filled while disabled; its text does not affect the enabled state checked
    // below.
    make.MaskFileEdit->setText("kept");  // a drop may put text into the disabled field
    for (bool on : {true, false}) {
        // Clicks 4 pixels in at half height, where the check indicator sits; the first pass checks
        // the box, the second unchecks it, and the field and button follow each time.
        QTest::mouseClick(make.MaskFileCheckBox, Qt::LeftButton, {}, QPoint(4, make.MaskFileCheckBox->height() / 2));
        QCOMPARE(make.MaskFileCheckBox->isChecked(), on);
        QCOMPARE(make.MaskFileEdit->isEnabled(), on);
        QCOMPARE(make.MaskFileButton->isEnabled(), on);
    }
}

void MakeWindowTest::positionFilePreview_data()
{
    // Raw bytes written as the position file, and the lines expected at the top of the 20-line
    // preview.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("preview");
    const QByteArray longLine(300, 'x');
    // The "\r" of the Windows line end does not appear in the preview line "3".
    QTest::newRow("three lines") << QByteArray("3\r\n20\n1.5") << QStringList{"3", "20", "1.5"};
    // A 300-character line shows as its first 255 characters, and the lines after it do not
    // appear.
    QTest::newRow("a line of 300 characters") << longLine + "\n2\n3\n" << QStringList{QString(255, 'x')};
    // Text that is not a position file is still shown as it stands.
    QTest::newRow("no position file at all") << QByteArray("hello, world\n") << QStringList{"hello, world"};
}

void MakeWindowTest::positionFilePreview()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, preview);
    Program program;
    // The setup file lists "Num. of Mol. 1" then "Num. of Scenes", so with "3\r\n20\n1.5" the
    // second line, 20, lands in NScene.
    program.folder.write("revedudod.ini", SetupText({"Num. of Mol. 1", "Num. of Scenes"}));
    program.start();
    const std::string path = program.folder.write("run.dat", contents);
    TypeInto(program.make().PosFileEdit, QString::fromStdString(path));

    QStringList expected = preview;
    // The preview always has 20 lines; any lines beyond the file's text are empty strings.
    while (expected.size() < 20)
        expected << QString();
    QCOMPARE(Preview(program).size(), 20);
    if (preview.size() == 3)  // the head is read from the start of the file
        QCOMPARE(program.make().NSceneEdit->text(), QStringLiteral("20"));
    QCOMPARE(Preview(program), expected);
    // Both buttons turn on once the file exists, whatever its content.
    QVERIFY(program.make().MakeQZButton->isEnabled());
    QVERIFY(program.make().EditSizeButton->isEnabled());
}

void MakeWindowTest::missingPositionFileDisablesTheButtons()
{
    Program program;
    program.start();
    const std::string present = program.folder.write("a.dat", "1\n2\n");
    TypeInto(program.make().PosFileEdit, QString::fromStdString(present));
    QVERIFY(program.make().MakeQZButton->isEnabled());

    const QString missing = QString::fromStdString(program.folder.path("gone.dat"));
    TypeInto(program.make().PosFileEdit, missing);
    // Even for a file that does not exist, the other two names are derived from its path: mask.dat
    // in the same folder, and the same base name with .qz.
    QCOMPARE(program.make().MaskFileEdit->text(), QString::fromStdString(program.folder.path("mask.dat")));
    QCOMPARE(program.make().QZFileEdit->text(), QString::fromStdString(program.folder.path("gone.qz")));
    // The preview is cleared rather than left showing a.dat.
    QCOMPARE(program.header().PosHeaderRichEdit->toPlainText(), QString());
    QVERIFY(!program.make().MakeQZButton->isEnabled());
    QVERIFY(!program.make().EditSizeButton->isEnabled());
}

void MakeWindowTest::fileButtonsAskTheOpenDialog()
{
    Program program;
    program.start();
    TMakeQZTabSheet& make = program.make();
    ScriptedFileDialogs& dialogs = program.desktop.dialogs;
    // The same three filters are offered by each of the three file buttons.
    const QStringList types{"Dat Files (*.dat)", "QZ Files (*.qz)", "All Files (*)"};

    // Each click takes the next scripted answer; asked records the filters, selected filter and
    // preset of every dialog shown.
    dialogs.answers = {QString::fromStdString(program.folder.write("b.dat", "5\n"))};
    make.PosFileButton->click();
    QCOMPARE(dialogs.asked.back().filters, types);
    // The position dialog starts on filter 0, the .dat files, with no preset while the field is
    // empty.
    QCOMPARE(dialogs.asked.back().filter, 0);
    QCOMPARE(dialogs.asked.back().preset, QString());
    QCOMPARE(make.PosFileEdit->text(), QString::fromStdString(program.folder.path("b.dat")));
    QCOMPARE(make.MaskFileEdit->text(), QString::fromStdString(program.folder.path("mask.dat")));
    QCOMPARE(make.QZFileEdit->text(), QString::fromStdString(program.folder.path("b.qz")));

    // An empty answer stands for a cancel: the dialog is preset with the current path and the
    // field keeps it.
    dialogs.answers = {QString()};  // cancelled
    make.PosFileButton->click();
    QCOMPARE(dialogs.asked.back().preset, make.PosFileEdit->text());
    QCOMPARE(make.PosFileEdit->text(), QString::fromStdString(program.folder.path("b.dat")));

    dialogs.answers = {QStringLiteral("/elsewhere/out.qz")};
    make.QZFileButton->click();
    // The QZ dialog selects filter 1 and is preset with the QZ path derived from b.dat.
    QCOMPARE(dialogs.asked.back().filter, 1);
    QCOMPARE(dialogs.asked.back().preset, QString::fromStdString(program.folder.path("b.qz")));
    QCOMPARE(make.QZFileEdit->text(), QStringLiteral("/elsewhere/out.qz"));

    // The mask button is disabled until the checkbox is on, so the box is clicked first.
    make.MaskFileCheckBox->click();
    dialogs.answers = {QStringLiteral("/elsewhere/colours.dat")};
    make.MaskFileButton->click();
    QCOMPARE(dialogs.asked.back().filter, 0);
    QCOMPARE(make.MaskFileEdit->text(), QStringLiteral("/elsewhere/colours.dat"));
}

void MakeWindowTest::windowsBesideTheMainWindow()
{
    Program program;
    program.start();
    // A position file enables Edit Size, which the second case clicks.
    TypeInto(program.make().PosFileEdit, QString::fromStdString(program.folder.write("a.dat", "1\n")));
    TMainForm& main = program.main();
    main.move(200, 120);
    // The frame width includes the window border, so the side windows sit just right of the main
    // window's outer edge.
    const int right = main.x() + main.frameGeometry().width();

    struct Case {
        QPushButton* button;
        QWidget* window;
        int down;
    };
    // Both windows sit at the right edge; the header window is level with the main window's top
    // and the edit-size window 130 pixels lower; each button shows its window on one click and
    // hides it on the next.
    for (const Case& c : {Case{program.make().HeaderTypeButton, &program.header(), 0},
                          Case{program.make().EditSizeButton, &program.editSize(), 130}}) {
        c.button->click();
        QVERIFY(c.window->isVisible());
        QCOMPARE(c.window->pos(), QPoint(right, main.y() + c.down));
        c.button->click();
        QVERIFY(!c.window->isVisible());
    }

    // The File Processing page hides both; going back shows neither.
    program.make().HeaderTypeButton->click();
    program.make().EditSizeButton->click();
    // Leaving the page hides both side windows.
    main.PageControl->setCurrentWidget(main.FileProcessTabSheet);
    QVERIFY(!program.header().isVisible());
    QVERIFY(!program.editSize().isVisible());
    main.PageControl->setCurrentWidget(main.MakeQZTabSheet);
    QVERIFY(!program.header().isVisible());
}

void MakeWindowTest::enterClicksMakeQZ()
{
    Program program;
    CopyExample(program);
    // Only the setup file: without a position file, Make QZ stays disabled.
    program.start({program.folder.path("lj-melt.ini")});
    TMakeQZTabSheet& make = program.make();

    // Disabled: Enter in a field does nothing.
    QTest::keyClick(make.NSceneEdit, Qt::Key_Return);
    // shell.opened records every file the program opens when a run ends; it stays empty while no
    // run took place.
    QVERIFY(program.desktop.shell.opened.empty());

    TypeInto(make.PosFileEdit, QString::fromStdString(program.folder.path("lj-melt.dat")));
    // A focused button takes Enter for itself.
    QTest::keyClick(make.HeaderTypeButton, Qt::Key_Return);
    QVERIFY(program.header().isVisible());
    QVERIFY(program.desktop.shell.opened.empty());

    // With the button enabled, Enter in a field runs Make QZ, which ends by opening the new
    // lj-melt.qz.
    QTest::keyClick(make.NSceneEdit, Qt::Key_Return);
    QCOMPARE(program.desktop.shell.opened, (std::vector<std::string>{program.folder.path("lj-melt.qz")}));
    // Key_Enter (keypad) on a checkbox also runs Make QZ, giving a second opened file.
    QTest::keyClick(make.QZ32CheckBox, Qt::Key_Enter);
    QCOMPARE(program.desktop.shell.opened.size(), std::size_t(2));
}

void MakeWindowTest::makeRunGivesTheBytesOfQztool()
{
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    // The click returns only after the run, so its results can be checked right away.
    program.make().MakeQZButton->click();
    QCOMPARE(program.desktop.shell.opened, (std::vector<std::string>{program.folder.path("lj-melt.qz")}));
    QVERIFY(program.desktop.notices.messages.empty());
    QVERIFY(program.desktop.notices.errors.empty());
    QVERIFY(!program.windows->ProgressForm->isVisible());

    QProcess qztool;
    // QZTOOL_PATH is given at build time; the same position, setup and mask files are passed to
    // the command-line tool, writing cli.qz.
    qztool.start(QStringLiteral(QZTOOL_PATH),
                 {"make", QString::fromStdString(program.folder.path("lj-melt.dat")), "--setup",
                  QString::fromStdString(program.folder.path("lj-melt.ini")), "--mask", "-o",
                  QString::fromStdString(program.folder.path("cli.qz"))});
    QVERIFY2(qztool.waitForStarted(), QZTOOL_PATH);
    // Waits at most 60000 ms, one minute.
    QVERIFY(qztool.waitForFinished(60000));
    QCOMPARE(qztool.exitCode(), 0);
    const QByteArray window = program.folder.read("lj-melt.qz");
    // More than 1000 bytes, so two empty or failed outputs cannot pass the comparison below.
    QVERIFY(window.size() > 1000);
    QCOMPARE(window, program.folder.read("cli.qz"));
}

void MakeWindowTest::cancelledRunKeepsCompleteScenesAndBlocksASecondRun()
{
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    TMainForm& main = program.main();
    // The header window is shown so that the test can check it is disabled during the run.
    program.make().HeaderTypeButton->click();
    // With 4, the file ends up holding 4 complete scenes, as checked at the end.
    WatchedProgress progress(*program.windows->ProgressForm, 4);
    main.setProgress(progress);
    // Called once per step of the run; step 2 is in the middle of the run, after it started and
    // before the cancel.
    progress.duringStep = [&](int step) {
        if (step != 2)
            return;
        QVERIFY(main.isRunning());
        QVERIFY(!main.PageControl->isEnabled());
        QVERIFY(!program.header().isEnabled());
        QVERIFY(program.windows->ProgressForm->isEnabled());
        // A second start and a new position file do not reach the run.
        QMetaObject::invokeMethod(&main, "MakeQZButtonClick");
        // A dropped file at (200, 30) lands near the Pos. File field; the field is checked
        // unchanged after the run.
        main.DropFiles({program.folder.path("mask.dat")}, QPoint(200, 30));
    };
    program.make().MakeQZButton->click();

    QCOMPARE(progress.captions, std::vector<std::string>{"Now making QZ..."});
    QCOMPARE(progress.steps, 5);  // the click arrives in step 5 and stops the run
    // A cancelled run opens nothing.
    QVERIFY(program.desktop.shell.opened.empty());
    QVERIFY(!main.isRunning());
    QVERIFY(main.PageControl->isEnabled());
    QVERIFY(program.header().isEnabled());
    QCOMPARE(program.make().PosFileEdit->text(), QString::fromStdString(program.folder.path("lj-melt.dat")));
    rv::QZReader made(program.folder.path("lj-melt.qz"));
    // Only scenes written in full before the stop stay in the file.
    QCOMPARE(made.header().NScene, 4);
}

// A scene that takes long on two threads: meanwhile the progress window
// repaints, and a click on "Cancel" stops the run before the next scene.
void MakeWindowTest::longSceneKeepsTheProgressWindowAlive()
{
    // With one hardware thread, there is no second thread to take the work, so what this test
    // checks does not apply.
    if (std::thread::hardware_concurrency() < 2)
        QSKIP("one thread: the scenes are made where the window runs");
    Program program;
    // 600000 atoms a scene (molecules of three) at random in a cube, two
    // scenes; the bond search and the reading take a few tenths of a second.
    constexpr int Molecules = 200000, Atoms = 3 * Molecules;
    // Setup keys in the order the head of big.dat lists its values; all three bond lengths are
    // 0.800, with "\r\n" line ends.
    program.folder.write("big.ini", "Mol. Type\r\nNum. of Mol. 1\r\nNum. of Mol. 2\r\nNum. of Scenes\r\nRegion Size\r\n"
                                    "BondLength(1-1)=0.800\r\nBondLength(1-2)=0.800\r\nBondLength(2-2)=0.800\r\n");
    // Head lines: MolType 3, 200000 molecules in group 1, 0 in group 2, 2 scenes, region 100.0.
    QByteArray text = QByteArrayLiteral("3\n200000\n0\n2\n100.0\n");
    // A fixed seed keeps the coordinates, and so the bonds found, the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    char line[64];
    // 2 * Atoms = 1200000 lines of three coordinates: 600000 for each of the 2 scenes.
    for (int a = 0; a < 2 * Atoms; ++a) {
        const int n = std::snprintf(line, sizeof line, "%.3f %.3f %.3f\n", coordinate(random), coordinate(random),
                                    coordinate(random));
        text.append(line, n);
    }
    program.folder.write("big.dat", text);
    program.start({program.folder.path("big.ini"), program.folder.path("big.dat")});
    // A nonzero bond count makes the run search bonds, which is the slow part of each scene.
    program.page().setText(rv::MakeField::NBond, "600000");
    // NMol is the sum of 200000 and 0.
    QCOMPARE(program.make().NMolEdit->text(), QString::number(Molecules));

    TProgressForm& form = *program.windows->ProgressForm;
    WatchedProgress progress(form);
    program.main().setProgress(progress);
    QElapsedTimer sceneOne;
    qint64 sceneOneTook = 0;
    int breathsInSceneOne = 0;
    // Steps 1 and 2 bracket scene one, giving its duration and the number of breaths, the progress
    // window's turns, taken during it.
    progress.duringStep = [&](int step) {
        if (step == 1)
            sceneOne.start();
        if (step == 2) {
            sceneOneTook = sceneOne.elapsed();
            breathsInSceneOne = progress.breaths;
        }
    };
    PaintCounter painted;
    form.ProgressBar->installEventFilter(&painted);
    int paintsAfterAnUpdate = 0;
    // At the first breath the paint counter is reset and a repaint requested; a paint counted by
    // the second breath shows that the window's events were handled while the scene was being
    // computed.
    progress.duringBreath = [&] {
        if (progress.breaths == 1) {
            painted.paints = 0;
            form.ProgressBar->update();
        } else if (progress.breaths == 2) {
            paintsAfterAnUpdate = painted.paints;
            // Queued, so the click is delivered only through event handling during the run, just
            // as a real click would be.
            QMetaObject::invokeMethod(form.CancelButton, "click", Qt::QueuedConnection);
        }
    };
    program.make().MakeQZButton->click();

    // On a machine fast enough that scene one takes under 150 ms, too few breaths fall inside it
    // to judge.
    if (sceneOneTook < 150)
        QSKIP(qPrintable(QString("the first scene took %1 ms here, less than 150").arg(sceneOneTook)));
    QVERIFY2(breathsInSceneOne >= 2, qPrintable(QString("%1 breaths in %2 ms").arg(breathsInSceneOne).arg(sceneOneTook)));
    QVERIFY(paintsAfterAnUpdate > 0);
    // Cancel comes during scene one, so the run ends at step 2 with nothing opened and a file
    // holding 1 scene.
    QCOMPARE(progress.steps, 2);
    QVERIFY(program.desktop.shell.opened.empty());
    QCOMPARE(rv::QZReader(program.folder.path("big.qz")).header().NScene, 1);
}

void MakeWindowTest::closingDuringARunAsks_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("stop and quit") << true;
    QTest::newRow("go on") << false;
}

// Closing the main window during a run asks; "yes" stops the run at its next
// scene and closes the window after it, "no" changes nothing.
void MakeWindowTest::closingDuringARunAsks()
{
    QFETCH(bool, stop);
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    TMainForm& main = program.main();
    WatchedProgress progress(*program.windows->ProgressForm, 0);
    main.setProgress(progress);
    int asked = 0;
    // Replaces the question box; the lambda counts the asks and answers with this row's choice.
    main.setStopAndQuitQuestion([&] {
        ++asked;
        return stop;
    });
    progress.duringStep = [&](int step) {
        // close() returns false: the window refuses to close while the run goes on.
        if (step == 2)
            QVERIFY(!main.close());
    };
    program.make().MakeQZButton->click();
    QCOMPARE(asked, 1);
    // With "yes" the run stops at step 3; with "no" it runs through all 20 steps and opens the
    // result.
    QCOMPARE(progress.steps, stop ? 3 : 20);
    // QTRY_COMPARE keeps polling, since the window closes only after the run has stopped.
    QTRY_COMPARE(main.isVisible(), !stop);
    QCOMPARE(program.desktop.shell.opened.size(), std::size_t(stop ? 0 : 1));
}

// The question's default is "No": Enter, meant for the window below, does
// not end a long run.
void MakeWindowTest::enterAtTheStopQuestionGoesOn()
{
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    TMainForm& main = program.main();
    WatchedProgress progress(*program.windows->ProgressForm, 0);
    main.setProgress(progress);
    QString asked;
    QWidget* over = nullptr;
    progress.duringStep = [&](int step) {
        if (step != 2)
            return;
        // The callback acts on the message box once it appears: it records the text and parent and
        // presses Return.
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            asked = box.text();
            over = box.parentWidget();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QVERIFY(!main.close());
    };
    program.make().MakeQZButton->click();
    QCOMPARE(asked, QStringLiteral("A run is going on. Stop it and quit?"));
    // The box belongs to the main window.
    QCOMPARE(over, &main);
    // All 20 steps run and the window stays open: Return picked "No".
    QCOMPARE(progress.steps, 20);
    QVERIFY(main.isVisible());
}

void MakeWindowTest::emptyFileFieldIsNamed_data()
{
    // A MakeField passed as int, since the enum is cast back before use.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("Pos. File") << int(rv::MakeField::PosFile) << "The \"Pos. File:\" field is empty.";
    QTest::newRow("QZ File") << int(rv::MakeField::QZFile) << "The \"QZ File:\" field is empty.";
}

void MakeWindowTest::emptyFileFieldIsNamed()
{
    QFETCH(int, field);
    QFETCH(QString, message);
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    // Empties the field through the program's page rather than the keyboard.
    program.page().setText(static_cast<rv::MakeField>(field), "");
    // An empty "Pos. File:" disables the button; Enter or a click that came
    // before still reaches the handler.
    QMetaObject::invokeMethod(&program.main(), "MakeQZButtonClick");
    // Reported as a plain message, not as an error.
    QCOMPARE(program.desktop.notices.messages, std::vector<std::string>{message.toStdString()});
    // No output file is written.
    QVERIFY(!QFile::exists(QString::fromStdString(program.folder.path("lj-melt.qz"))));
}

void MakeWindowTest::zeroRegionIsAnError_data()
{
    QTest::addColumn<int>("low");  // the axis' lower bound field, set to its upper bound
    QTest::addColumn<QString>("axis");
    QTest::newRow("x, before the run") << int(rv::MakeField::Vlx1) << "x";
    // Both rows fail with "Division by zero"; as the row names say, x is caught before the run and
    // y only in the first scene.
    QTest::newRow("y, in the first scene") << int(rv::MakeField::Vly1) << "y";
}

// Division by zero is a failed computation: an error box, not a plain message.
void MakeWindowTest::zeroRegionIsAnError()
{
    QFETCH(int, low);
    QFETCH(QString, axis);
    Program program;
    CopyExample(program);
    program.start({program.folder.path("lj-melt.ini"), program.folder.path("lj-melt.dat")});
    const auto lowField = static_cast<rv::MakeField>(low);
    // The upper bound is the next enumerator: Vlx2 follows Vlx1, Vly2 follows Vly1.
    const auto highField = static_cast<rv::MakeField>(low + 1);
    // Copying the upper bound into the lower one gives that axis a width of zero.
    program.page().setText(lowField, program.page().text(highField));
    program.make().MakeQZButton->click();
    QCOMPARE(program.desktop.notices.errors.size(), std::size_t(1));
    QVERIFY(program.desktop.notices.messages.empty());
    const std::string& error = program.desktop.notices.errors[0];
    // The message names the axis, e.g. "along x".
    QVERIFY(error.find("Division by zero") != std::string::npos);
    QVERIFY(error.find("along " + axis.toStdString()) != std::string::npos);
}

QTEST_MAIN(MakeWindowTest)
#include "MakeWindowTest.moc"
