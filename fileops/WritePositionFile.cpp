#include "fileops/WritePositionFile.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "fileops/FileOperationTable.h"
#include "fileops/GeneralNumber.h"
#include "qzformat/QZReader.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rv {
namespace {

// The system's reason for the failure of the stream's last call.
std::string SystemReason()
{
    return errno != 0 ? std::strerror(errno) : "the system gave no reason";
}

// A text output that reports the file by name when it cannot be written.
class TextOutput {
public:
    explicit TextOutput(std::string path) : path_(std::move(path))
    {
        errno = 0;
        out_.open(path_, std::ios::binary | std::ios::trunc);
        if (!out_)
            throw FileError(fmt::format("Cannot create the file {}: {}.", QuotedPath(path_), SystemReason()));
    }

    // Writes and empties the buffer.
    void write(fmt::memory_buffer& text)
    {
        errno = 0;
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
        throwIfFailed();
    }

    void finish()
    {
        errno = 0;
        out_.close();
        throwIfFailed();
    }

private:
    void throwIfFailed() const
    {
        if (!out_)
            throw FileError(fmt::format("Cannot write the file {}: {}.", QuotedPath(path_), SystemReason()));
    }

    std::string path_;
    std::ofstream out_;
};

void AppendLine(fmt::memory_buffer& out, std::initializer_list<double> values)
{
    const char* separator = "";
    for (double value : values) {
        out.append(std::string_view(separator));
        AppendGeneral(out, value);
        separator = "\t";
    }
    out.push_back('\n');
}

void AppendHead(fmt::memory_buffer& out, const TQZHeader& h)
{
    fmt::format_to(std::back_inserter(out), "{}\t{}\t{}\n", h.MolType, h.NMol, h.NScene);
    AppendLine(out, {h.Vlx2 - h.Vlx1, h.Vly2 - h.Vly1, h.Vlz2 - h.Vlz1});
    AppendLine(out, {h.Time0, h.Dt});
}

// A stored coordinate in position-file units: x Hundredth with a 64-bit
// significand, then rounded to double.
double Coordinate(std::int32_t stored)
{
    return static_cast<double>(stored * Hundredth);
}

} // namespace

RunOutcome WritePositionFile(const FileOpPaths& paths, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1});

    QZReader input(paths.input1);
    const TQZHeader& h = input.header();
    input.readSizes();  // not written: a position file has no sizes

    TextOutput output(paths.output);
    fmt::memory_buffer text;
    AppendHead(text, h);
    output.write(text);

    SceneBuffers scene = BuffersForReading(input);
    int written = 0;
    const RunOutcome outcome = RunSceneLoop(ctx.progress, CaptionOf(FileOperation::ToPositionFile), h.NScene, [&](int) {
        input.readScene(scene.atoms, scene.bonds);
        for (const TAtomRecord& atom : scene.atoms)
            AppendLine(text, {Coordinate(atom.X), Coordinate(atom.Y), Coordinate(atom.Z)});
        output.write(text);
        ++written;
    });
    if (outcome != RunOutcome::Done) {
        // The file is written in place and its head is not written again.
        ctx.progress.stopped(fmt::format("{} holds the {} scene{} written; its head gives {}.",
                                         QuotedPath(paths.output), written, written == 1 ? "" : "s", h.NScene));
        return outcome;
    }
    output.finish();
    return RunOutcome::Done;
}

} // namespace rv
