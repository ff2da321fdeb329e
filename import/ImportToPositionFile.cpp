#include "import/ImportToPositionFile.h"

#include "common/Errors.h"
#include "common/OutputFile.h"
#include "common/Paths.h"
#include "common/PrintableText.h"
#include "make/MakePage.h"
#include "runframe/RunFrame.h"
#include "setup/SetupFile.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <iterator>

namespace rv {
namespace {

// The head is rewritten in place at the end, so it has a fixed size: nine
// numbers of at most 24 characters each fit with room to spare.
constexpr std::size_t HeadBytes = 256;
constexpr std::size_t FlushBytes = std::size_t{1} << 20;

// Numbers are written in their shortest form that reads back as the same double.
std::string HeadText(const ImportedTrajectory& t, int nScene)
{
    const auto& size = t.regionSize();
    std::string text = fmt::format("{} {} {} {}\n{} {} {}\n{} {}", t.molType(), t.nMol1(), t.nMol2(), nScene, size[0],
                                   size[1], size[2], t.time0(), t.dt());
    text.resize(HeadBytes - 1, ' ');
    text += '\n';
    return text;
}

void WriteSetup(const ImportedTrajectory& t, const std::string& path)
{
    MakePage page;
    page.layout().replaceLayout(ImportedHeadLayout());
    page.layout().setRegionCenter(t.centred());
    SaveSetup(path, page);
}

} // namespace

std::string ImportedSetupPath(const std::string& output)
{
    return ChangeFileExtension(output, ".ini");
}

RunOutcome ImportToPositionFile(ImportedTrajectory& t, const std::string& output, const RunContext& ctx)
{
    const std::string setup = ImportedSetupPath(output);
    const std::string& input = t.path();
    RefuseOutputNamingInput(output, {&input});
    RefuseOutputNamingInput(setup, {&input});
    RunOutcome outcome = RunOutcome::Done;
    // The position file takes the target's name only when it is whole, so a
    // failed import leaves an older file of that name as it was.
    OutputFile out(output);
    const auto write = [&](std::string_view bytes) {
        if (out.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size())) !=
            static_cast<std::streamsize>(bytes.size()))
            throw FileError(out.failureMessage());
    };
    write(HeadText(t, 0));
    fmt::memory_buffer text;
    {
        ProgressSession session(ctx.progress, "Now importing...");
        // The number of frames is not known: the bar stays at 0, but the
        // user may stop before each frame.
        for (;;) {
            if (!ctx.progress.step(0)) {
                outcome = RunOutcome::Stopped;
                break;
            }
            if (!t.nextScene())
                break;
            for (const auto& p : t.scene())
                fmt::format_to(std::back_inserter(text), "{} {} {}\n", p[0], p[1], p[2]);
            if (text.size() >= FlushBytes) {
                write({text.data(), text.size()});
                text.clear();
            }
        }
    }
    write({text.data(), text.size()});
    const std::string head = HeadText(t, t.scenesRead());
    if (!out.flushBuffer())
        throw FileError(out.failureMessage());
    if (!out.patch(0, head.data(), head.size()))
        throw FileError(fmt::format("Cannot write the head of {} again: it is not a regular file.", QuotedPath(output)));
    out.commit();
    if (outcome == RunOutcome::Stopped)
        ctx.progress.stopped(fmt::format("{} keeps the {} frame{} read before it.", QuotedPath(output),
                                         t.scenesRead(), t.scenesRead() == 1 ? "" : "s"));
    WriteSetup(t, setup);
    for (const std::string& notice : t.closingNotices(ImportTarget::PositionFile))
        ctx.notices.message(notice);
    return outcome;
}

} // namespace rv
