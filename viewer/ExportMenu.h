#pragma once
// File > Export: the current view as a PNG of any size, a range of scenes as
// numbered PNGs, and an MP4 by ffmpeg (shown disabled, with the reason, when
// there is no ffmpeg on PATH). Each asks what it needs, then draws off screen
// with a progress window that can cancel. The file dialogs start in the
// folder of the last export with a name made from the file and the scenes;
// what was written is told by written().
#include "viewer/SceneExport.h"

#include <QObject>

#include <functional>

class QMenu;
class QWidget;

namespace rv::view {

class ExportMenu : public QObject {
    Q_OBJECT
public:
    // `current` gives the file, camera, settings and scene shown now (first =
    // last = that scene), `sceneCount` the complete scenes.
    ExportMenu(QMenu* menu, QWidget* window, std::function<ExportJob()> current, std::function<int()> sceneCount);

signals:
    // A sentence for the status bar on what was written.
    void written(const QString& text);

private:
    // Asks where to write, proposing `name` in the last export's folder, and
    // remembers the folder chosen. Empty when cancelled.
    QString askPath(const QString& caption, const QString& name, const QString& filter);
    void exportPicture();
    void exportSequence();
    void exportMovie();
    bool askRange(ExportJob& job);
    // Runs `work` under a progress window; true when it wrote everything.
    bool run(const QString& caption, const ExportJob& job, const std::function<std::string(const ExportProgress&)>& work);

    QWidget* window_;
    std::function<ExportJob()> current_;
    std::function<int()> sceneCount_;
};

} // namespace rv::view
