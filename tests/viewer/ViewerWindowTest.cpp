// The viewer's window on a real display (Xvfb): open a file, step through
// its scenes, pick an atom, show the periodic images, close. The decisions
// are tested in ViewerSessionTest; this checks that the window wires them.
#include "common/OutputFile.h"
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "qzformat/SceneTime.h"
#include "viewer/PlotsDock.h"
#include "viewer/SceneView.h"
#include "viewer/StatusLabel.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// Three scenes of two atoms: a large one at the middle of the region, a
// small one off its diagonals.
void WriteTwoAtoms(const std::string& path)
{
    rv::TQZHeader h = rv::test::MakeHeader(0, 2, 0, 3);
    h.Vlx1 = h.Vly1 = h.Vlz1 = 0;
    h.Vlx2 = h.Vly2 = h.Vlz2 = 10;
    rv::QZWriter writer(path, rv::QZWidth::QZ32);
    writer.writeHeader(h);
    writer.writeSizes(std::vector<double>{3.0, 1.0});
    for (int k = 1; k <= 3; ++k)
        writer.writeScene(std::vector<rv::TAtomRecord>{{12, 500, 500, 500}, {13, 200, 800, 500}}, {});
    writer.finish();
}

// The window, shown and active, on the file of two atoms, its view holding
// the keyboard focus.
struct OpenedWindow {
    rv::test::TempDir dir;  // outlives the window, which holds the file open
    rv::view::ViewerWindow window;
    rv::view::SceneView* view = nullptr;

    // False when the window does not become active or the file does not open.
    bool open()
    {
        const std::string path = dir.file("two.qz");
        WriteTwoAtoms(path);
        window.resize(900, 700);
        window.show();
        window.activateWindow();  // the menus' shortcuts work in the active window
        if (!QTest::qWaitForWindowActive(&window) || !window.openFile(QString::fromStdString(path)))
            return false;
        view = window.findChild<rv::view::SceneView*>();
        view->setFocus();
        return true;
    }
};

// Waits until the view has drawn its full picture: it rests.
bool WaitForRest(rv::view::SceneView* view)
{
    QSignalSpy drawn(view, &rv::view::SceneView::drawn);
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& d : drawn)
                if (d.first().value<rv::view::Quality>() == rv::view::Quality::Full)
                    return true;
            return false;
        },
        10000);
}

// Pixels that differ between two pictures of the same size.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class ViewerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();  // the settings an earlier run of this test kept
    }

    void openStepPickShowImagesAndClose()
    {
        OpenedWindow opened;
        QVERIFY(opened.open());
        rv::view::ViewerWindow& window = opened.window;
        rv::view::SceneView* view = opened.view;

        auto* sceneBox = window.findChild<QSpinBox*>();
        QCOMPARE(sceneBox->value(), 1);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(sceneBox->value(), 2);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(sceneBox->value(), 3);

        auto* selection = window.findChild<rv::view::StatusLabel*>();
        QVERIFY(selection->fullText().startsWith("Click an atom"));
        const QPoint middle(view->width() / 2, view->height() / 2);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, middle);
        QVERIFY2(selection->fullText().startsWith("Atom 1,"), qPrintable(selection->fullText()));

        // With the images on and the view along z, the sphere in front at
        // the middle is the image above atom 1; it stands for atom 1.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QVERIFY(selection->fullText().startsWith("Click an atom"));
        QTest::keyClick(view, Qt::Key_P);
        QAction* images = nullptr;
        for (QAction* action : window.findChildren<QAction*>())
            if (action->text() == "&Periodic Images")
                images = action;
        QVERIFY(images && images->isChecked());
        QTest::keyClick(view, Qt::Key_Z);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, middle);
        QVERIFY2(selection->fullText().startsWith("Atom 1,"), qPrintable(selection->fullText()));

        QVERIFY(window.close());
    }

    // The file's description in the status bar has room beside the picked
    // atoms' text, which stays in the bar too.
    void statusMessageIsVisible()
    {
        OpenedWindow opened;
        QVERIFY(opened.open());
        QStatusBar* bar = opened.window.statusBar();
        const QString message = bar->currentMessage();
        QCOMPARE(message, QStringLiteral("3 scenes, 2 atoms, 0 bond records"));
        auto* selection = bar->findChild<rv::view::StatusLabel*>();
        QVERIFY(selection && selection->isVisible());
        QTRY_COMPARE(selection->text(), selection->fullText());
        QVERIFY2(selection->x() > bar->fontMetrics().horizontalAdvance(message),
                 qPrintable(QString("the picked atoms' text starts at %1").arg(selection->x())));

        // An atom's long description in a narrow window: shortened to half
        // the bar, the whole of it in the tool tip.
        QTest::mouseClick(opened.view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(opened.view->width() / 2, opened.view->height() / 2));
        opened.window.resize(500, 700);
        QTRY_COMPARE(bar->width(), 500);
        QTRY_VERIFY2(selection->x() > bar->fontMetrics().horizontalAdvance(message),
                     qPrintable(QString("the picked atoms' text starts at %1").arg(selection->x())));
        QTRY_VERIFY2(selection->text().startsWith("Atom 1,") && selection->text().endsWith(QChar(0x2026)),
                     qPrintable(selection->text()));
        QVERIFY(selection->toolTip().size() > selection->text().size());
        QCOMPARE(bar->currentMessage(), message);
    }

    // Periodic images on: the view moves back until they are all in
    // sight, looking the same way; off: the cell fills the view again.
    void periodicImagesAreFramed()
    {
        OpenedWindow opened;
        QVERIFY(opened.open());
        rv::view::SceneView* view = opened.view;
        for (QAction* action : opened.window.findChildren<QAction*>())
            if (action->text() == "&Periodic Images" && action->isChecked())
                QTest::keyClick(view, Qt::Key_P);  // kept on from an earlier test
        QTest::keyClick(view, Qt::Key_Z);
        const double cellDistance = view->camera().distance();
        QTest::keyClick(view, Qt::Key_P);
        QVERIFY2(view->camera().distance() > 2 * cellDistance, qPrintable(QString::number(view->camera().distance())));
        QCOMPARE(view->camera().back().z, 1.0);
        QTest::keyClick(view, Qt::Key_P);
        QCOMPARE(view->camera().distance(), cellDistance);
    }

    // A file dropped is opened after the drop has returned: the message box
    // about a file that cannot be read does not hold the drag's source.
    void dropReturnsBeforeTheFileIsOpened()
    {
        rv::test::TempDir dir;
        const std::string path = dir.file("broken.qz");
        rv::test::WriteText(path, "not a QZ file");
        rv::view::ViewerWindow window;
        window.show();
        bool returned = false, boxSeen = false, boxDuringDrop = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxSeen = true;
                boxDuringDrop = !returned;
                box->close();
            }
        });
        closer.start(20);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        returned = true;
        QVERIFY(drop.isAccepted());
        QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 5000);
        QVERIFY(!boxDuringDrop);
    }

    // The picked atom gets a halo round it in the full picture, and keeps it
    // in the next scene.
    void pickedAtomIsMarkedThroughTheScenes()
    {
        OpenedWindow opened;
        QVERIFY(opened.open());
        rv::view::ViewerWindow& window = opened.window;
        rv::view::SceneView* view = opened.view;
        QTest::keyClick(view, Qt::Key_Z);
        QVERIFY(WaitForRest(view));
        const QImage unpicked = view->grabFramebuffer();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 2, view->height() / 2));
        const QImage picked = view->grabFramebuffer();
        QVERIFY2(Differing(unpicked, picked) > 200, qPrintable(QString::number(Differing(unpicked, picked))));
        // The halo is round the atom: the middle of the atom is as it was.
        const QPoint middle(picked.width() / 2, picked.height() / 2);
        QCOMPARE(picked.pixel(middle), unpicked.pixel(middle));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(window.findChild<QSpinBox*>()->value(), 2);
        QVERIFY(Differing(unpicked, view->grabFramebuffer()) > 200);
        QVERIFY(window.close());
    }

    // A click anywhere in the plot area, far from every line, goes to the
    // scene whose time is nearest the click's.
    void plotClickGoesToTheNearestScene()
    {
        rv::test::TempDir dir;
        const std::string path = dir.file("run.qz");
        const rv::TQZHeader h = rv::test::MakeHeader(3, 40, 20, 9);
        rv::test::MakeQZFile(path, rv::QZWidth::QZ32, h);
        rv::view::PlotsDock plots;
        plots.resize(300, 500);
        plots.show();
        plots.setFile(QString::fromStdString(path));
        for (QPushButton* button : plots.findChildren<QPushButton*>())
            if (button->text() == "Count All Scenes")
                button->click();
        auto* status = plots.findChildren<QLabel*>().first();
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("counted"), 10000);
        auto* chartView = plots.findChildren<QChartView*>().first();
        QChart* chart = chartView->chart();
        // Just above the bottom of the plot, at the time of scene 4 and a bit.
        const double t = rv::SceneTime(h, 4) + 0.3 * h.Dt;
        const QPointF onLine = chart->mapToPosition(QPointF(t, 0));
        const QPointF at(onLine.x(), chart->plotArea().bottom() - 2);
        QSignalSpy chosen(&plots, &rv::view::PlotsDock::sceneChosen);
        QTest::mouseClick(chartView->viewport(), Qt::LeftButton, Qt::NoModifier, chartView->mapFromScene(at));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 4);
    }

    // A run writing the name the window was given: its scenes appear as they
    // reach the disk, and its end is said in the status bar.
    void followsARunByTheNameItWrites()
    {
        rv::test::TempDir dir;
        const rv::TQZHeader h = rv::test::MakeHeader(3, 40, 20, 3);
        rv::test::MakeQZFile(dir.file("whole.qz"), rv::QZWidth::QZ32, h);
        const rv::test::Bytes whole = rv::test::ReadBytes(dir.file("whole.qz"));
        const auto sceneEnd = [&](int k) {
            return static_cast<std::streamsize>(rv::FileBytesBeforeScenes(h, rv::QZWidth::QZ32) +
                                                k * rv::SceneBytes(h, rv::QZWidth::QZ32));
        };
        const std::string target = dir.file("out.qz");
        rv::OutputFile out(target);
        const auto writeUpTo = [&](std::streamsize from, std::streamsize to) {
            out.sputn(reinterpret_cast<const char*>(whole.data()) + from, to - from);
            QVERIFY(out.flushBuffer());
        };
        writeUpTo(0, sceneEnd(1));

        rv::view::ViewerWindow window;
        window.show();
        QVERIFY(window.openFile(QString::fromStdString(target)));
        auto* sceneBox = window.findChild<QSpinBox*>();
        QCOMPARE(sceneBox->maximum(), 1);
        writeUpTo(sceneEnd(1), sceneEnd(3));
        QTRY_COMPARE_WITH_TIMEOUT(sceneBox->maximum(), 3, 5000);
        out.commit();
        QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains("has finished"), 5000);
        QCOMPARE(sceneBox->maximum(), 3);
        QVERIFY(window.close());
    }
};

QTEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"
