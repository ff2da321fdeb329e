// The header layout window driven like a user: its buttons, dragging within
// and between the lists, the moving keys, the Region Center box, files
// dropped on it, and the setup files behind "Open Setup" / "Save Setup".
#include "setup/ui/LayoutListBox.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace rv::ui;
using namespace rv::ui::test;

namespace {

const QStringList Five{"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes", "Region Size"};
const QStringList TwelveItems{"int", "float", "Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes",
                              "Region Size", "Region Size x", "Region Size y", "Region Size z", "Initial Time",
                              "Time Step"};

// Clicks the entry's centre in the viewport as a user would; a failed QCOMPARE here records the
// failure and returns only from this helper.
void Select(TLayoutListBox* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

// Where a drop lands: on the entry at `row`, or below the last entry.
QPoint DropPoint(const TLayoutListBox& list, int row)
{
    if (row >= 0)
        return list.visualItemRect(list.item(row)).center();
    // A point 3 pixels above the viewport's bottom edge counts as below the last entry, as long as
    // the entries do not reach that far.
    return {10, list.viewport()->height() - 3};
}

// A program whose start-up setup file holds `layout`, with a position file
// chosen whose first line the test changes to see whether the head is read
// again.
class HeaderProgram : public Program {
public:
    // The setup file is written before start so the windows read it at start-up; its name follows
    // the executable name that Folder::executable gives.
    explicit HeaderProgram(const QStringList& layout)
    {
        folder.write("revedudod.ini", SetupText(layout));
        start();
        make().HeaderTypeButton->click();  // shown, so that its lists have their size
        // run.dat gets its first line before its name is typed in, so the file exists whenever the
        // field's text changes.
        rewrite();
        TypeInto(make().PosFileEdit, QString::fromStdString(posFile()));
    }
    std::string posFile() const { return folder.path("run.dat"); }
    // Gives the position file a new first line.
    void rewrite() { folder.write("run.dat", QByteArray::number(++version_) + "\n"); }
    // Whether the head preview shows the file as it was last rewritten.
    bool readAgain() const
    {
        // Only the preview's first line is compared with the counter: after rewrite() has written
        // 3, the check holds only if the head was read since then.
        return header().PosHeaderRichEdit->toPlainText().section('\n', 0, 0) == QString::number(version_);
    }
    THeaderForm& header() const { return *windows->HeaderForm; }

private:
    int version_ = 0;
};

TLayoutListBox* List(THeaderForm& form, const QString& which)
{
    // Any text other than "layout" gives the NonHeader list; the data tables use "nonheader".
    return which == "layout" ? form.HeaderListBox : form.NonHeaderListBox;
}

} // namespace

// Each test slot builds its own HeaderProgram, so every test starts with fresh windows, a fresh
// temporary folder and fresh recording services.
class HeaderWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so the user's own files are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void arrowButtons();
    void dragging_data();
    void dragging();
    void keys_data();
    void keys();
    void regionCenter();
    void droppedFiles_data();
    void droppedFiles();
    void setupRoundTripThroughTheButtons();
    void openSetupOfAMissingFile();
};

void HeaderWindowTest::arrowButtons()
{
    HeaderProgram program({"Mol. Type", "float"});
    THeaderForm& form = program.header();
    QCOMPARE(form.windowTitle(), QStringLiteral("Change Header Type"));

    // Nothing selected: nothing happens and the head is not read again.
    program.rewrite();
    form.LeftButton->click();
    form.RightButton->click();
    QVERIFY(!program.readAgain());

    Select(form.NonHeaderListBox, static_cast<int>(Entries(*form.NonHeaderListBox).indexOf("int")));
    for (int i = 0; i < 3; ++i) {
        // The entry stays selected in the NonHeader list: "int" never leaves it.
        program.rewrite();
        form.LeftButton->click();
        QVERIFY(program.readAgain());
    }
    // Three clicks append three copies of "int" to the layout, while the NonHeader list keeps
    // exactly one.
    QCOMPARE(Entries(*form.HeaderListBox), (QStringList{"Mol. Type", "float", "int", "int", "int"}));
    QCOMPARE(Entries(*form.NonHeaderListBox).count("int"), 1);

    // Row 1 is "float"; moving it right puts one "float" back in the NonHeader list and clears the
    // layout's selection.
    Select(form.HeaderListBox, 1);
    form.RightButton->click();
    QCOMPARE(Entries(*form.HeaderListBox), (QStringList{"Mol. Type", "int", "int", "int"}));
    QCOMPARE(Entries(*form.NonHeaderListBox).count("float"), 1);
    QCOMPARE(form.HeaderListBox->currentRow(), -1);

    // "Mol. Type" is appended to the end of the NonHeader list.
    Select(form.HeaderListBox, 0);
    form.RightButton->click();
    QCOMPARE(Entries(*form.NonHeaderListBox).last(), QStringLiteral("Mol. Type"));
}

void HeaderWindowTest::dragging_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("entry");  // empty: nothing selected there
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("row");        // -1: below the last entry
    QTest::addColumn<QStringList>("newLayout");
    QTest::addColumn<QString>("nonHeaderChange");  // "+X" appended, "-X" taken away, "" unchanged
    // Four layout entries are named a to d so that each row's expected order reads directly.
    const QStringList abcd = Five.mid(0, 4);
    const QString a = abcd[0], b = abcd[1], c = abcd[2], d = abcd[3];
    // The dragged entry is taken out and put in at the target row of what remains: a onto row 2
    // turns [b,c,d] into b,c,a,d; d onto row 1 turns [a,b,c] into a,d,b,c.
    QTest::newRow("A onto C") << abcd << "layout" << a << "layout" << 2 << QStringList{b, c, a, d} << "";
    QTest::newRow("D onto B") << abcd << "layout" << d << "layout" << 1 << QStringList{a, d, b, c} << "";
    QTest::newRow("B onto itself") << abcd << "layout" << b << "layout" << 1 << abcd << "";
    // Row -1 uses DropPoint's bottom point, so b goes after d.
    QTest::newRow("B below the last") << abcd << "layout" << b << "layout" << -1 << QStringList{a, c, d, b} << "";
    // From the NonHeader list "Time Step" moves: the layout gains it and "-Time Step" removes it
    // from the expected NonHeader list.
    QTest::newRow("Time Step below the last") << abcd << "nonheader" << "Time Step" << "layout" << -1
                                              << QStringList{a, b, c, d, "Time Step"} << "-Time Step";
    QTest::newRow("Time Step onto the first") << abcd << "nonheader" << "Time Step" << "layout" << 0
                                              << QStringList{"Time Step", a, b, c, d} << "-Time Step";
    // "int" is copied, not moved: the layout gains it at row 1 and the NonHeader list is
    // unchanged.
    QTest::newRow("int copied into the layout") << abcd << "nonheader" << "int" << "layout" << 1
                                                << QStringList{a, "int", b, c, d} << "";
    // "float" dropped onto the NonHeader list leaves the layout without being added there, unlike
    // c in the next row, which is appended.
    QTest::newRow("float from the layout vanishes") << QStringList{a, "float"} << "layout" << "float" << "nonheader"
                                                    << 0 << QStringList{a} << "";
    QTest::newRow("C back to the NonHeader list") << abcd << "layout" << c << "nonheader" << -1
                                                  << QStringList{a, b, d} << "+" + c;
    // With nothing selected the drop is still accepted, but nothing changes and the head is not
    // read again.
    QTest::newRow("nothing selected") << abcd << "layout" << "" << "layout" << 0 << abcd << "";
}

void HeaderWindowTest::dragging()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, from);
    QFETCH(QString, entry);
    QFETCH(QString, to);
    QFETCH(int, row);
    QFETCH(QStringList, newLayout);
    QFETCH(QString, nonHeaderChange);
    HeaderProgram program(layout);
    THeaderForm& form = program.header();
    TLayoutListBox* source = List(form, from);
    TLayoutListBox* target = List(form, to);
    // An empty entry leaves both lists without a selection.
    if (!entry.isEmpty())
        Select(source, static_cast<int>(Entries(*source).indexOf(entry)));
    // The expected NonHeader list is the list before the drag plus the signed change, e.g. "+Num.
    // of Mol. 2" appends that name.
    QStringList nonHeader = Entries(*form.NonHeaderListBox);
    if (nonHeaderChange.startsWith('+'))
        nonHeader << nonHeaderChange.mid(1);
    else if (nonHeaderChange.startsWith('-'))
        nonHeader.removeOne(nonHeaderChange.mid(1));

    // Rewriting just before the drag lets readAgain show whether this drop read the head again.
    program.rewrite();
    // The drag data carries only the source list's role; which entry moves is decided by that
    // list's selection.
    const std::unique_ptr<QMimeData> data(TLayoutListBox::DragData(source->role()));
    // The drop goes to the target's viewport, and DeliverDrop routes it through the top-level
    // window.
    QVERIFY(DeliverDrop(target->viewport(), DropPoint(*target, row), data.get()));
    QCOMPARE(Entries(*form.HeaderListBox), newLayout);
    QCOMPARE(Entries(*form.NonHeaderListBox), nonHeader);
    QCOMPARE(program.readAgain(), !entry.isEmpty());
}

void HeaderWindowTest::keys_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<int>>("order");  // the entries' new order by their old places
    QTest::addColumn<int>("nowSelected");
    QTest::addColumn<bool>("readAgain");
    // same is the unchanged order of the five layout entries.
    const QList<int> same{0, 1, 2, 3, 4};
    // Shift+Up on row 2 swaps rows 1 and 2, giving {0,2,1,3,4}, and the selection goes to row 0,
    // not to the moved entry's new row 1.
    QTest::newRow("Shift+Up on the third") << "layout" << 2 << int(Qt::Key_Up) << true << QList<int>{0, 2, 1, 3, 4} << 0 << true;
    QTest::newRow("Shift+Up on the first") << "layout" << 0 << int(Qt::Key_Up) << true << same << 0 << false;
    QTest::newRow("Shift+Down on the fourth") << "layout" << 3 << int(Qt::Key_Down) << true << QList<int>{0, 1, 2, 4, 3} << 4 << true;
    QTest::newRow("Shift+Down on the last") << "layout" << 4 << int(Qt::Key_Down) << true << same << 4 << false;
    // Without Shift, Up only moves the selection from row 2 to row 1, and the head is not read
    // again.
    QTest::newRow("Up without Shift") << "layout" << 2 << int(Qt::Key_Up) << false << same << 1 << false;
    // Home on the first row changes nothing visible, yet the head is still read again.
    QTest::newRow("Home on the first") << "layout" << 0 << int(Qt::Key_Home) << false << same << 0 << true;
    // Shift+Home moves row 3 to the top: {3,0,1,2,4}.
    QTest::newRow("Home with Shift") << "layout" << 3 << int(Qt::Key_Home) << true << QList<int>{3, 0, 1, 2, 4} << 0 << true;
    // End without Shift moves the second entry to the bottom and selects it there.
    QTest::newRow("End on the second") << "layout" << 1 << int(Qt::Key_End) << false << QList<int>{0, 2, 3, 4, 1} << 4 << true;
    // In the NonHeader list of seven, entries are reordered, but the head is never read again.
    QTest::newRow("NonHeader: Shift+Up") << "nonheader" << 2 << int(Qt::Key_Up) << true << QList<int>{0, 2, 1, 3, 4, 5, 6} << 0 << false;
    QTest::newRow("NonHeader: End") << "nonheader" << 1 << int(Qt::Key_End) << false << QList<int>{0, 2, 3, 4, 5, 6, 1} << 6 << false;
}

void HeaderWindowTest::keys()
{
    QFETCH(QString, list);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QList<int>, order);
    QFETCH(int, nowSelected);
    QFETCH(bool, readAgain);
    // The layout holds five items, the NonHeader list the other seven.
    HeaderProgram program(Five);
    TLayoutListBox* box = List(program.header(), list);
    // before holds the list as the window filled it; expected is built by indexing it with order.
    const QStringList before = Entries(*box);
    Select(box, selected);
    program.rewrite();
    // The key goes to the list widget itself, not to its viewport.
    QTest::keyClick(box, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QStringList expected;
    for (int old : order)
        expected << before[old];
    QCOMPARE(Entries(*box), expected);
    QCOMPARE(box->currentRow(), nowSelected);
    QCOMPARE(program.readAgain(), readAgain);
}

void HeaderWindowTest::regionCenter()
{
    HeaderProgram program({"Region Size"});
    // run.dat is overwritten with 12.5 directly, bypassing the version counter; readAgain plays no
    // part here.
    program.folder.write("run.dat", "12.5\n");
    THeaderForm& form = program.header();
    QCOMPARE(form.Center0CheckBox->text(), QStringLiteral("Region Center: (0,0,0)"));
    struct Bounds {
        bool checked;
        QString low, high;
    };
    // The first click checks the box and splits 12.5 around zero into -6.250 and 6.250; the second
    // click unchecks it, giving 0.000 and 12.500, shown with three decimals.
    for (const Bounds& expected : {Bounds{true, "-6.250", "6.250"}, Bounds{false, "0.000", "12.500"}}) {
        QTest::mouseClick(form.Center0CheckBox, Qt::LeftButton, {}, QPoint(4, form.Center0CheckBox->height() / 2));
        QCOMPARE(form.Center0CheckBox->isChecked(), expected.checked);
        // The x and z bounds are checked; the y fields are not.
        for (auto [low, high] : {std::pair{program.make().Vlx1Edit, program.make().Vlx2Edit},
                                 std::pair{program.make().Vlz1Edit, program.make().Vlz2Edit}}) {
            QCOMPARE(low->text(), expected.low);
            QCOMPARE(high->text(), expected.high);
        }
    }
}

void HeaderWindowTest::droppedFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("over");  // the control under the pointer
    QTest::addColumn<QString>("posFile");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<int>("errors");
    // b.ini holds the layout "Time Step", so a setup-file drop replaces the starting "Mol. Type",
    // and run.dat stays the position file.
    QTest::newRow("a setup file") << QStringList{"b.ini"} << "window" << "run.dat" << QStringList{"Time Step"} << 0;
    QTest::newRow("a setup file over a list") << QStringList{"b.ini"} << "layout" << "run.dat" << QStringList{"Time Step"} << 0;
    // Only a lower-case .ini is taken as setup: S.INI becomes the position file and the layout is
    // unchanged.
    QTest::newRow(".INI in capitals is a position file") << QStringList{"S.INI"} << "window" << "S.INI" << QStringList{"Mol. Type"} << 0;
    // Of several files, the last position file wins, and b.ini still sets the layout.
    QTest::newRow("the last position file stays") << QStringList{"x.dat", "b.ini", "y.dat"} << "preview" << "y.dat"
                                                  << QStringList{"Time Step"} << 0;
    // gone.ini is never written, which gives one error notice; x.dat is still taken as the
    // position file.
    QTest::newRow("a missing setup file is reported") << QStringList{"gone.ini", "x.dat"} << "window" << "x.dat"
                                                      << QStringList{"Mol. Type"} << 1;
}

void HeaderWindowTest::droppedFiles()
{
    QFETCH(QStringList, names);
    QFETCH(QString, over);
    QFETCH(QString, posFile);
    QFETCH(QStringList, layout);
    QFETCH(int, errors);
    HeaderProgram program({"Mol. Type"});
    // b.ini is written after start, so only a drop can load it.
    program.folder.write("b.ini", SetupText({"Time Step"}));
    // Notices from start-up are cleared, so only the drop's errors are counted.
    program.desktop.notices.errors.clear();
    THeaderForm& form = program.header();
    QStringList paths;
    for (const QString& name : names)
        paths << QString::fromStdString(program.folder.path(name));
    const std::unique_ptr<QMimeData> data(FileDropData(paths));
    // "window" drops go to the form itself at (20,20); the other choices go to the named child's
    // viewport.
    QWidget* target = over == "layout" ? form.HeaderListBox->viewport()
                      : over == "preview" ? form.PosHeaderRichEdit->viewport()
                                          : &form;
    QVERIFY(DeliverDrop(target, QPoint(20, 20), data.get()));

    const QString path = QString::fromStdString(program.folder.path(posFile));
    QCOMPARE(program.make().PosFileEdit->text(), path);
    // The QZ name drops the last dot part of the position path and adds .qz, e.g. .../run.dat
    // gives .../run.qz.
    QCOMPARE(program.make().QZFileEdit->text(), path.section('.', 0, -2) + ".qz");
    // Every row expects mask.dat in the same folder, whichever files were dropped.
    QCOMPARE(program.make().MaskFileEdit->text(), QString::fromStdString(program.folder.path("mask.dat")));
    QCOMPARE(Entries(*form.HeaderListBox), layout);
    QCOMPARE(int(program.desktop.notices.errors.size()), errors);
}

void HeaderWindowTest::setupRoundTripThroughTheButtons()
{
    const QStringList layout{"Num. of Mol. 1", "int", "Num. of Scenes", "Region Size", "Initial Time", "Time Step", "int"};
    HeaderProgram program(layout);
    THeaderForm& form = program.header();
    TMakeQZTabSheet& make = program.make();
    form.Center0CheckBox->click();
    make.MaskFileCheckBox->click();
    TypeInto(make.NMol1Edit, "2");  // so that the bond-length fields can be typed into
    TypeInto(make.NMol2Edit, "2");
    TypeInto(make.BondLength11Edit, "1.5");
    // An empty text is kept and saved as an empty value.
    TypeInto(make.BondLength12Edit, "");
    // A value that holds "=" is saved after the first "=" and read back whole.
    TypeInto(make.BondLength22Edit, "a=b");
    const QStringList nonHeader = Entries(*form.NonHeaderListBox);

    ScriptedFileDialogs& dialogs = program.desktop.dialogs;
    // The answer names the file "saved"; the dialog's preset is the setup file next to the
    // executable.
    dialogs.answers = {QString::fromStdString(program.folder.path("saved"))};
    form.SaveSetupButton->click();
    const QString preset = QString::fromStdString(program.folder.path("revedudod.ini"));
    QCOMPARE(dialogs.asked.back().kind, FileQuestion::Kind::Save);
    QCOMPARE(dialogs.asked.back().preset, preset);
    QCOMPARE(dialogs.asked.back().filters, QStringList{"INI File (*.ini)"});
    // The saved file holds the layout lines, then the key=value lines with the keys spelled as the
    // window writes them, each ended by CR LF.
    QCOMPARE(program.folder.read("saved"),
             SetupText(layout + QStringList{"RegeonCenter(0,0,0)=true", "MaskFile=true", "BondLength(1-1)=1.5",
                                             "BondLength(1-2)=", "BondLength(2-2)=a=b"}));
    // Saving leaves both lists as they were.
    QCOMPARE(Entries(*form.HeaderListBox), layout);
    QCOMPARE(Entries(*form.NonHeaderListBox), nonHeader);

    // Change everything, then open the saved file again.
    Select(form.HeaderListBox, 0);
    form.RightButton->click();
    form.Center0CheckBox->click();
    make.MaskFileCheckBox->click();
    TypeInto(make.BondLength11Edit, "9");
    // Opening the saved file undoes the changes above: the moved entry is back and no longer in
    // the NonHeader list, both boxes are checked again, and the bond lengths return.
    dialogs.answers = {QString::fromStdString(program.folder.path("saved"))};
    form.OpenSetupButton->click();
    QCOMPARE(dialogs.asked.back().kind, FileQuestion::Kind::Open);
    QCOMPARE(dialogs.asked.back().preset, preset);
    QCOMPARE(Entries(*form.HeaderListBox), layout);
    QCOMPARE(Entries(*form.NonHeaderListBox).count("Num. of Mol. 1"), 0);
    QVERIFY(form.Center0CheckBox->isChecked());
    QVERIFY(make.MaskFileCheckBox->isChecked());
    QVERIFY(make.MaskFileEdit->isEnabled());
    QCOMPARE(make.BondLength11Edit->text(), QStringLiteral("1.5"));
    QCOMPARE(make.BondLength12Edit->text(), QString());
    QCOMPARE(make.BondLength22Edit->text(), QStringLiteral("a=b"));

    // A cancelled dialog does nothing.
    const int asked = int(dialogs.asked.size());
    form.OpenSetupButton->click();
    form.SaveSetupButton->click();
    QCOMPARE(int(dialogs.asked.size()), asked + 2);
    QCOMPARE(Entries(*form.HeaderListBox), layout);
}

void HeaderWindowTest::openSetupOfAMissingFile()
{
    HeaderProgram program({"Mol. Type", "int"});
    // Start-up notices are cleared, so the one expected error is the only one.
    program.desktop.notices.errors.clear();
    THeaderForm& form = program.header();
    const QStringList layout = Entries(*form.HeaderListBox);
    const QStringList nonHeader = Entries(*form.NonHeaderListBox);
    program.desktop.dialogs.answers = {QString::fromStdString(program.folder.path("gone.ini"))};
    form.OpenSetupButton->click();
    // Exactly one error, naming gone.ini, is reported, and both lists are left unchanged.
    QCOMPARE(program.desktop.notices.errors.size(), std::size_t(1));
    QVERIFY(program.desktop.notices.errors[0].find("gone.ini") != std::string::npos);
    QCOMPARE(Entries(*form.HeaderListBox), layout);
    QCOMPARE(Entries(*form.NonHeaderListBox), nonHeader);
}

// QTEST_MAIN supplies main, with the QApplication the widgets need, and runs each private slot.
QTEST_MAIN(HeaderWindowTest)
#include "HeaderWindowTest.moc"
