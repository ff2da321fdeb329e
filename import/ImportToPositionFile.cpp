#include "import/ImportToPositionFile.h"

#include "common/Errors.h"
#include "common/Paths.h"
#include "fileops/FileOpFrame.h"
#include "make/MakePage.h"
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

class OutputFile {
public:
    explicit OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_)
            throw FileError(fmt::format("Cannot create {}.", path));
    }
    ~OutputFile()
    {
        if (file_)
            std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            throw FileError(fmt::format("Cannot write {}.", path_));
    }
    void rewriteStart(std::string_view bytes)
    {
        if (std::fseek(file_, 0, SEEK_SET) != 0)
            throw FileError(fmt::format("Cannot write {}.", path_));
        write(bytes);
    }
    void close()
    {
        const bool failed = std::fclose(file_) != 0;
        file_ = nullptr;
        if (failed)
            throw FileError(fmt::format("Cannot write {}.", path_));
    }

private:
    std::string path_;
    std::FILE* file_;
};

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
    try {
        OutputFile out(output);
        out.write(HeadText(t, 0));
        fmt::memory_buffer text;
        ctx.progress.begin("Now importing...");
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
                out.write({text.data(), text.size()});
                text.clear();
            }
        }
        ctx.progress.end();
        out.write({text.data(), text.size()});
        out.rewriteStart(HeadText(t, t.scenesRead()));
        out.close();
        WriteSetup(t, setup);
    } catch (...) {
        ctx.progress.end();
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        std::filesystem::remove(setup, ignored);
        throw;
    }
    for (const std::string& notice : t.closingNotices())
        ctx.notices.message(notice);
    return outcome;
}

} // namespace rv
