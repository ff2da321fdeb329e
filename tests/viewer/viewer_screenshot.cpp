// Takes a picture of the viewer's window on a QZ file, for the README:
// viewer_screenshot FILE.qz SCENE OUT.png [--pick | --plots]. With --pick, a
// click at the middle of the view picks the atom there first; with --plots,
// the plots are counted and the atoms per colour shown. Run under xvfb-run.
#include "viewer/PlotsDock.h"
#include "viewer/SceneView.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>
#include <string>

namespace {

void Click(QWidget* widget, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string option = argc == 5 ? argv[4] : "";
    if (argc != 4 && !(argc == 5 && (option == "--pick" || option == "--plots")))
        return 2;
    QStandardPaths::setTestModeEnabled(true);  // leaves the user's settings alone
    QApplication app(argc, argv);
    QSettings().clear();  // as on a first start, whatever the tests kept
    rv::view::ViewerWindow window;
    window.resize(1100, 720);
    window.show();
    if (!window.openFile(argv[1], std::atoi(argv[2])))
        return 1;
    if (option == "--plots") {
        auto* plots = window.findChild<rv::view::PlotsDock*>();
        plots->raise();
        plots->findChild<QTabWidget*>()->setCurrentIndex(1);  // atoms per colour
        for (QPushButton* button : plots->findChildren<QPushButton*>())
            if (button->text() == "Count All Scenes")
                button->click();
    }
    if (option == "--pick") {
        QTimer::singleShot(1000, [&] {
            auto* view = window.findChild<rv::view::SceneView*>();
            Click(view, QPointF(view->width() / 2.0, view->height() / 2.0));
        });
    }
    int status = 1;
    QTimer::singleShot(1800, [&] {
        status = window.grab().save(argv[3]) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
