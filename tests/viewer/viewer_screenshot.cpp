// Takes a picture of the viewer's window on a QZ file, for the README:
// viewer_screenshot FILE.qz SCENE OUT.png. Run under xvfb-run.
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QStandardPaths::setTestModeEnabled(true);  // leaves the user's settings alone
    QApplication app(argc, argv);
    ViewerWindow window;
    window.resize(1100, 720);
    window.show();
    if (!window.openFile(argv[1], std::atoi(argv[2])))
        return 1;
    int status = 1;
    QTimer::singleShot(1500, [&] {
        status = window.grab().save(argv[3]) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
