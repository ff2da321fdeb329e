/*
 * Draws a range of scenes off screen into PNG files, and makes an MP4 from such a numbered PNG
 * sequence by running ffmpeg found on PATH. ExportPictures checks every output path against the
 * input file before drawing. It then draws each scene with one OffscreenRender and saves the
 * image. ExportMovie runs ExportPictures into a temporary folder and has ffmpeg write the movie
 * inside that folder. Only after that is the movie copied to the requested path. Every file goes
 * through WriteOutput, and both public functions report failure as a returned message, empty on
 * success.
 */
#include "viewer/SceneExport.h"

#include "common/Errors.h"
#include "common/OutputFile.h"
#include "common/PrintableText.h"
#include "runframe/RunFrame.h"
#include "viewer/OffscreenRender.h"
#include "viewer/core/Movie.h"
#include "viewer/core/ViewedTrajectory.h"
#include "viewer/core/ViewerOptions.h"

#include <QBuffer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>

namespace rv::view {

namespace {

// An unset PATH is searched as an empty one; a miss comes back as the empty string, which the
// callers read as no ffmpeg.
std::string Ffmpeg()
{
    const char* path = std::getenv("PATH");
    return FindOnPath("ffmpeg", path ? path : "").value_or("");
}

// Puts what `write` writes in place at `path` by the rule of every output:
// written beside it under a temporary name, renamed over it when whole.
void WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    rv::OutputFile file(path);
    std::ostream out(&file);
    write(out);
    // A failed flush throws with the file's own message, so commit, and with it the rename over
    // `path`, never happens.
    if (!file.flushBuffer())
        throw rv::FileError(file.failureMessage());
    file.commit();
}

void WritePicture(const QImage& image, const std::string& path)
{
    // The PNG is encoded into memory first, so a picture that cannot be encoded throws before
    // anything is opened at `path`.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw rv::FileError(fmt::format("The picture {} cannot be made.", rv::QuotedPath(path)));
    WriteOutput(path, [&](std::ostream& out) { out.write(bytes.constData(), bytes.size()); });
}

} // namespace

std::string ExportPictures(const ExportJob& job, const std::function<std::string(int)>& pathOf,
                           const ExportProgress& progress)
{
    // Any exception from refusing, opening, drawing or writing ends the run as its message;
    // pictures written before it stay on disk.
    try {
        // Pictures are outputs like any other: one that is the QZ file on
        // disk (the same name, a link, a hard link) is refused before
        // anything is drawn.
        for (int k = job.first; k <= job.last; ++k)
            rv::RefuseOutputNamingInput(pathOf(k), {&job.file});
        // Filled only when the job carries no source; declared here so the opened trajectory lives
        // through the whole loop.
        std::optional<ViewedTrajectory> opened;
        ViewedTrajectory& trajectory = job.source ? *job.source : opened.emplace(job.file);
        // Only the upper end is checked here: a file with 3 complete scenes and last 5 gives "…
        // holds 3 complete scenes; scene 5 is not among them."
        if (job.last > trajectory.sceneCount())
            return fmt::format("{} holds {} complete scene{}; scene {} is not among them.", job.file,
                               trajectory.sceneCount(), trajectory.sceneCount() == 1 ? "" : "s", job.last);
        OffscreenRender render(job.width, job.height);
        if (!render.ready())
            return "cannot draw off screen: " + render.error().toStdString();
        // For first 4 and last 6, total is 3 and progress hears 1, 2 and 3 of 3.
        const int total = job.last - job.first + 1;
        for (int k = job.first; k <= job.last; ++k) {
            // drawList takes no scene number, so the scene must be shown before its list is asked
            // for.
            trajectory.show(k);
            render.setDrawList(trajectory.drawList(job.palette, job.settings));
            WritePicture(render.draw(job.camera, job.lightBackground), pathOf(k));
            // Asked only after the picture is written, so a stop leaves k - first + 1 pictures on
            // disk.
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
    try {
        // Refused before ffmpeg is looked for or any picture is drawn.
        rv::RefuseOutputNamingInput(out, {&job.file});
    } catch (const std::exception& e) {
        return e.what();
    }
    const std::string ffmpeg = Ffmpeg();
    if (ffmpeg.empty())
        return MovieUnavailableReason();
    QTemporaryDir frames;
    if (!frames.isValid())
        return "No temporary folder for the pictures of the movie: " + frames.errorString().toStdString();
    // FfmpegArguments gets this same pattern and job.first, so the names written here and the
    // sequence handed to ffmpeg come from one pattern.
    const std::string pattern = frames.filePath("frame_%04d.png").toStdString();
    std::string error = ExportPictures(job, [&](int k) { return NumberedPath(pattern, k); }, progress);
    if (!error.empty())
        return error;
    QStringList arguments;
    // ffmpeg makes the movie beside the pictures; it is then put in place.
    const std::string made = frames.filePath("movie.mp4").toStdString();
    for (const std::string& a : FfmpegArguments(pattern, job.first, fps, made))
        arguments << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(ffmpeg), arguments);
    // A timeout of -1 waits as long as ffmpeg runs; a crash or a nonzero exit code reports
    // ffmpeg's trimmed error output.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fmt::format("ffmpeg could not make {}: {}", rv::QuotedPath(out),
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString());
    try {
        // The temporary folder, with the movie in it, is removed when `frames` goes out of scope,
        // so the copy must finish within this function.
        std::ifstream movie(made, std::ios::binary);
        if (!movie)
            return fmt::format("ffmpeg made no movie for {}.", rv::QuotedPath(out));
        WriteOutput(out, [&](std::ostream& to) { to << movie.rdbuf(); });
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace rv::view
