// Where the main window goes on a screen: the placement rule on a table of
// screens, and the window itself on a small screen at a scale factor of 2.
#include "qtsupport/WindowPlacement.h"
#include "tests/gui/GuiTestSupport.h"

#include <QScreen>

using namespace rv::ui;
using namespace rv::ui::test;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void keptWhereItFitsElseMovedOntoTheScreen();
    void mainWindowOnASmallScreenAtScale2();
};

void WindowPlacementTest::keptWhereItFitsElseMovedOntoTheScreen()
{
    struct Case {
        const char* what;
        WindowCorner wanted;
        int width;
        int height;
        ScreenArea area;
        WindowCorner want;
    };
    const Case cases[] = {
        {"fits", {150, 100}, 490, 500, {0, 0, 1920, 1080}, {150, 100}},
        {"fits exactly", {0, 0}, 400, 300, {0, 0, 400, 300}, {0, 0}},
        {"off the bottom (1366 x 768 at scale 2)", {150, 100}, 490, 500, {0, 0, 683, 354}, {150, 0}},
        {"off the bottom by a little", {150, 100}, 490, 500, {0, 0, 800, 560}, {150, 60}},
        {"off the right", {1500, 100}, 490, 500, {0, 0, 1920, 1080}, {1430, 100}},
        {"under a panel at the top left", {10, 10}, 490, 500, {60, 30, 1860, 1050}, {60, 30}},
        {"left of a second screen's area", {150, 100}, 490, 500, {1920, 0, 1280, 1024}, {1920, 100}},
        {"larger than the area both ways", {150, 100}, 490, 500, {0, 20, 400, 280}, {0, 20}},
    };
    for (const Case& c : cases) {
        const WindowCorner got = PlaceWindow(c.wanted, c.width, c.height, c.area);
        QVERIFY2(got == c.want, c.what);
    }
}

void WindowPlacementTest::mainWindowOnASmallScreenAtScale2()
{
    Program program;
    program.start();
    const QRect area = program.main().screen()->availableGeometry();
    // The offscreen screen at scale 2 is too small for the window at 150, 100.
    QVERIFY(area.width() < 150 + 490 && area.height() < 100 + 500);
    QCOMPARE(program.main().pos(), area.topLeft());
}

int main(int argc, char** argv)
{
    // Before the application reads it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
