#include "viewer/SceneExport.h"

#include "viewer/OffscreenRender.h"
#include "viewer/core/Movie.h"
#include "viewer/core/Trajectory.h"
#include "viewer/core/ViewerOptions.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fmt/format.h>

#include <cstdlib>

using namespace rv::view;

namespace {

std::string Ffmpeg()
{
    const char* path = std::getenv("PATH");
    return FindOnPath("ffmpeg", path ? path : "").value_or("");
}

} // namespace

std::string ExportPictures(const ExportJob& job, const std::function<std::string(int)>& pathOf,
                           const ExportProgress& progress)
{
    try {
        Trajectory trajectory(job.file);
        if (job.last > trajectory.sceneCount())
            return fmt::format("{} holds {} complete scenes; scene {} is not among them.", job.file,
                               trajectory.sceneCount(), job.last);
        OffscreenRender render(job.width, job.height);
        if (!render.ready())
            return "cannot draw off screen: " + render.error().toStdString();
        const int total = job.last - job.first + 1;
        for (int k = job.first; k <= job.last; ++k) {
            trajectory.show(k);
            render.setDrawList(trajectory.drawList(job.palette, job.settings));
            const std::string path = pathOf(k);
            if (!render.draw(job.camera, job.lightBackground).save(QString::fromStdString(path), "PNG"))
                return fmt::format("The picture {} cannot be written.", path);
            if (progress && !progress(k - job.first + 1, total))
                return "Stopped.";
        }
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string MovieUnavailableReason()
{
    return Ffmpeg().empty() ? "Movies need ffmpeg, which is not on PATH." : "";
}

std::string ExportMovie(const ExportJob& job, double fps, const std::string& out, const ExportProgress& progress)
{
    const std::string ffmpeg = Ffmpeg();
    if (ffmpeg.empty())
        return MovieUnavailableReason();
    QTemporaryDir frames;
    if (!frames.isValid())
        return "No temporary folder for the pictures of the movie: " + frames.errorString().toStdString();
    const std::string pattern = frames.filePath("frame_%04d.png").toStdString();
    std::string error = ExportPictures(job, [&](int k) { return NumberedPath(pattern, k); }, progress);
    if (!error.empty())
        return error;
    QStringList arguments;
    for (const std::string& a : FfmpegArguments(pattern, job.first, fps, out))
        arguments << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(ffmpeg), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fmt::format("ffmpeg could not make {}: {}", out,
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString());
    return {};
}
