/*
 * Builds an Export submenu whose three actions each take the job shown now from the `current`
 * callback and ask the user for what that export needs. exportPicture asks for a size, while
 * exportSequence and exportMovie ask for a scene range through askRange, and exportMovie also asks
 * for a rate. All three then ask for a path through askPath, which keeps the chosen folder in
 * QSettings, and pass the drawing to run() under a cancellable progress dialog. written() is
 * emitted only when the work returns empty error text, and an empty file in the job makes each
 * action return at once.
 */
#include "viewer/ExportMenu.h"

#include "viewer/core/ExportName.h"
#include "viewer/core/ViewerOptions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>

namespace rv::view {

ExportMenu::ExportMenu(QMenu* menu, QWidget* window, std::function<ExportJob()> current, std::function<int()> sceneCount)
    : QObject(window), window_(window), current_(std::move(current)), sceneCount_(std::move(sceneCount))
{
    QMenu* exportMenu = menu->addMenu("&Export");
    exportMenu->addAction("&Picture (PNG)...", this, &ExportMenu::exportPicture);
    exportMenu->addAction("&Scenes as Numbered PNGs...", this, &ExportMenu::exportSequence);
    QAction* movie = exportMenu->addAction("&Movie (MP4)...", this, &ExportMenu::exportMovie);
    // A non-empty reason leaves the movie action in the menu but disabled, with the reason in its
    // text, so the user sees why it cannot be used.
    const QString reason = QString::fromStdString(MovieUnavailableReason());
    if (!reason.isEmpty()) {
        movie->setEnabled(false);
        movie->setText("Movie (MP4): " + reason);
    }
}

QString ExportMenu::askPath(const QString& caption, const QString& name, const QString& filter)
{
    // The folder comes from the "exportFolder" setting, or the working directory when none is
    // stored. It is written back only when a path was chosen, so cancelling keeps the last folder.
    QSettings settings;
    const QString folder = settings.value("exportFolder", QDir::currentPath()).toString();
    const QString path = QFileDialog::getSaveFileName(window_, caption, QDir(folder).filePath(name), filter);
    if (!path.isEmpty())
        settings.setValue("exportFolder", QFileInfo(path).absolutePath());
    return path;
}

namespace {

// Only the scene sequence asks for a numbered name; the picture and the movie use the default
// false.
QString Proposed(const ExportJob& job, const char* extension, bool numbered = false)
{
    return QString::fromStdString(ProposedExportName(job.file, job.first, job.last, extension, numbered));
}

} // namespace

void ExportMenu::exportPicture()
{
    ExportJob job = current_();
    if (job.file.empty())
        return;
    bool ok = false;
    const QString size = QInputDialog::getText(window_, "Export picture", "Size in pixels (WxH):", QLineEdit::Normal,
                                               QString("%1x%2").arg(job.width).arg(job.height), &ok);
    // The pattern is matched before `ok` is checked. Spaces are allowed around the numbers and the
    // x, so " 800 x 600 " gives width 800 and height 600.
    const auto match = QRegularExpression("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*$").match(size);
    if (!ok)
        return;
    // "0x600" matches the pattern but fails the size check, so the user gets a warning and nothing
    // is drawn.
    if (!match.hasMatch() || match.captured(1).toInt() < 1 || match.captured(2).toInt() < 1) {
        QMessageBox::warning(window_, "Export picture", QString("'%1' is not a size WxH.").arg(size));
        return;
    }
    job.width = match.captured(1).toInt();
    job.height = match.captured(2).toInt();
    const QString path = askPath("Export picture", Proposed(job, "png"), "PNG Pictures (*.png)");
    if (path.isEmpty())
        return;
    if (run("Drawing the picture...", job, [&](const ExportProgress& progress) {
            // A picture job covers the single scene shown now, so the name callback ignores its
            // index and always returns the chosen path.
            return ExportPictures(job, [&](int) { return path.toStdString(); }, progress);
        }))
        emit written(QString("Picture written: \"%1\" (%2x%3).").arg(path).arg(job.width).arg(job.height));
}

bool ExportMenu::askRange(ExportJob& job)
{
    bool ok = false;
    const QString range = QInputDialog::getText(window_, "Export scenes", "Scenes (A-B):", QLineEdit::Normal,
                                                QString("1-%1").arg(sceneCount_()), &ok);
    if (!ok)
        return false;
    const auto match = QRegularExpression("^\\s*(\\d+)\\s*-\\s*(\\d+)\\s*$").match(range);
    // The captures are read before hasMatch is checked. With no match they are empty, toInt gives
    // 0, and a < 1 refuses the input below.
    const int a = match.captured(1).toInt(), b = match.captured(2).toInt();
    // With 12 complete scenes, "3-10" is accepted, while "10-3" (a > b) and "5-13" (b beyond the
    // count) are refused.
    if (!match.hasMatch() || a < 1 || a > b || b > sceneCount_()) {
        QMessageBox::warning(window_, "Export scenes",
                             QString("'%1' is not a range A-B within the %2 complete scenes.").arg(range).arg(sceneCount_()));
        return false;
    }
    job.first = a;
    job.last = b;
    return true;
}

void ExportMenu::exportSequence()
{
    ExportJob job = current_();
    if (job.file.empty())
        return;
    if (!askRange(job))
        return;
    const QString path =
        askPath("Export scenes (numbered after the name)", Proposed(job, "png", true), "PNG Pictures (*.png)");
    if (path.isEmpty())
        return;
    // Scene k gets its own file, named by NumberedPath from the chosen path.
    const auto numbered = [&](int k) { return QString::fromStdString(NumberedPath(path.toStdString(), k)); };
    // For scenes 3 to 10 this gives 8 pictures, which makes the message plural.
    const int pictures = job.last - job.first + 1;
    if (run("Drawing the scenes...", job, [&](const ExportProgress& progress) {
            return ExportPictures(job, [&](int k) { return numbered(k).toStdString(); }, progress);
        }))
        emit written(QString("%1 picture%2 written: \"%3\" to \"%4\".")
                         .arg(pictures)
                         .arg(pictures == 1 ? "" : "s")
                         .arg(numbered(job.first), QFileInfo(numbered(job.last)).fileName()));
}

void ExportMenu::exportMovie()
{
    ExportJob job = current_();
    if (job.file.empty())
        return;
    if (!askRange(job))
        return;
    bool ok = false;
    // The default is 25 scenes a second, the range is 0.1 to 240, and one decimal is allowed.
    const double fps = QInputDialog::getDouble(window_, "Export movie", "Scenes a second:", 25, 0.1, 240, 1, &ok);
    if (!ok)
        return;
    const QString path = askPath("Export movie", Proposed(job, "mp4"), "MP4 Movies (*.mp4)");
    if (path.isEmpty())
        return;
    if (run("Drawing the scenes for the movie...", job, [&](const ExportProgress& progress) {
            return ExportMovie(job, fps, path.toStdString(), progress);
        }))
        emit written(QString("Movie written: \"%1\" (scenes %2-%3).").arg(path).arg(job.first).arg(job.last));
}

bool ExportMenu::run(const QString& caption, const ExportJob& job,
                     const std::function<std::string(const ExportProgress&)>& work)
{
    // The maximum is the number of scenes in the job, so a picture job counts to 1. With a 300 ms
    // minimum duration, quick exports never show the dialog.
    QProgressDialog dialog(caption, "Cancel", 0, job.last - job.first + 1, window_);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    // The progress callback moves the bar and processes events so a click on Cancel is seen. Its
    // false result after a cancel tells the work to stop.
    const std::string error = work([&](int done, int) {
        dialog.setValue(done);
        QApplication::processEvents();
        return !dialog.wasCanceled();
    });
    dialog.reset();
    // "Stopped." is treated as the user's own cancel, so it gets no warning. The method still
    // returns false because the text is not empty.
    if (!error.empty() && error != "Stopped.")
        QMessageBox::warning(window_, "Export", QString::fromStdString(error));
    return error.empty();
}

} // namespace rv::view
