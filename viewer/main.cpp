// qzview: shows a QZ trajectory file, or draws it to PNG files without a window.
#include "viewer/RenderCommand.h"
#include "viewer/SceneView.h"
#include "viewer/ViewerWindow.h"
#include "viewer/core/ViewerOptions.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    int exitCode = rv::view::ExitDone;
    // Options are parsed before any Qt application exists; help and usage errors return at once.
    const auto options = rv::view::ParseViewerOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;
    QCoreApplication::setOrganizationName("RE Vedudod");
    QCoreApplication::setApplicationName("qzview");
    if (!options->renderPath.empty()) {
        // Rendering builds a QGuiApplication, not a QApplication, and returns RunRender's result
        // as the exit code.
        QGuiApplication app(argc, argv);
        return rv::view::RunRender(*options);
    }
    QApplication app(argc, argv);
    rv::view::ViewerWindow window;
    window.show();
    if (!options->file.empty())
        window.openFile(QString::fromLocal8Bit(options->file.c_str()), options->scene.value_or(1));
    // Runs after openFile, so the options apply to the file just opened.
    window.applyOptions(*options);
    return app.exec();
}
