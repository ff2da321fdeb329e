// The viewer's window under Xvfb as a user meets it, at 10^5 and 10^6 atoms
// with bonds (bench/ViewerScene.h), the view about 800x600:
//   the time from a view key (X, Y) to the changed picture on screen, against
//   a frame while dragging (the time from a mouse move to its picture).
// Wall times, medians of a few runs, measured in the program: from the moment
// the event is handed to Qt to the frame's swap. Usage: viewer_latency_bench FOLDER
#include "bench/ViewerScene.h"
#include "viewer/SceneView.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace rv;

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from `act` to the next picture drawn in `quality`.
double MillisecondsToPicture(view::SceneView* view, view::Quality quality, const std::function<void()>& act)
{
    QEventLoop loop;
    const auto connection = QObject::connect(view, &view::SceneView::drawn, &loop, [&](view::Quality drawn) {
        if (drawn == quality)
            loop.quit();
    });
    // A picture that never comes ends the measurement rather than the machine's patience.
    QTimer::singleShot(60000, &loop, [&] {
        std::fprintf(stderr, "no picture came\n");
        std::exit(1);
    });
    QElapsedTimer clock;
    clock.start();
    act();
    loop.exec();
    QObject::disconnect(connection);
    return double(clock.nsecsElapsed()) * 1e-6;
}

void WaitForRest(view::SceneView* view)
{
    MillisecondsToPicture(view, view::Quality::Full, [] {});
}

void Measure(const std::string& folder, int atoms, int runs)
{
    const std::string path = folder + "/latency.qz";
    bench::WriteViewerScene(path, bench::MakeViewerScene(atoms));
    view::ViewerWindow window;
    window.show();
    window.activateWindow();  // the view keys are the window's shortcuts
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "the window did not become active: the view keys may not reach it\n");
    auto* view = window.findChild<view::SceneView*>();
    // The view about 800x600 beside the docks.
    window.resize(window.width() - view->width() + 800, window.height() - view->height() + 600);
    window.openFile(QString::fromStdString(path));
    view->setFocus();
    WaitForRest(view);
    std::vector<double> drags, keys;
    QPoint at(400, 300);
    for (int i = 0; i < runs; ++i) {
        drags.push_back(MillisecondsToPicture(view, view::Quality::Moving, [&] {
            QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            at += QPoint(12, 4);
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }));
        WaitForRest(view);
        keys.push_back(MillisecondsToPicture(view, view::Quality::Moving,
                                             [&] { QTest::keyClick(view, i % 2 ? Qt::Key_X : Qt::Key_Y); }));
        WaitForRest(view);
    }
    const double drag = Median(drags), key = Median(keys);
    std::printf("%d atoms, view %dx%d: key to picture / drag frame: %.2f (target <= 2; %.0f ms / %.0f ms)\n", atoms,
                view->width(), view->height(), key / drag, key, drag);
    window.close();
    std::remove(path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_latency_bench FOLDER\n");
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);  // leaves the user's settings alone
    QApplication app(argc, argv);
    Measure(argv[1], 100000, 7);
    Measure(argv[1], 1000000, 3);
    return 0;
}
