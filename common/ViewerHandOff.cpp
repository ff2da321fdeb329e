#include "common/ViewerHandOff.h"

#include "common/PrintableText.h"

#include <fmt/format.h>

#include <filesystem>

namespace rv {
namespace {

// The type of QZ files in the MIME database (packaging/revedudod-qz.xml).
constexpr char QZType[] = "application/x-revedudod-qz";

// xdg-mime's answer without its parameters and line end ("text/plain; charset=...").
std::string AnswerWord(const std::string& answer)
{
    const std::string word = answer.substr(0, answer.find_first_of(";\n"));
    const auto first = word.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return word.substr(first, word.find_last_not_of(" \t") - first + 1);
}

// Whether xdg-open would open the file with an application for QZ files.
// Without a desktop session xdg-mime takes the type from file(1), which
// knows no QZ; xdg-open then falls back on a web browser, so it is only
// asked when the type and its application are both known.
bool DesktopOpensQZ(const std::string& file, Launcher& launcher)
{
    const auto type = launcher.ask({"xdg-mime", "query", "filetype", file});
    if (!type || AnswerWord(*type) != QZType)
        return false;
    const auto application = launcher.ask({"xdg-mime", "query", "default", QZType});
    return application && !AnswerWord(*application).empty();
}

} // namespace

void HandToViewer(const std::string& path, const std::string& programFolder, Launcher& launcher,
                  Notices& notices)
{
    std::error_code error;
    std::string file = std::filesystem::absolute(path, error).string();
    if (error)
        file = path;
    if (DesktopOpensQZ(file, launcher) && launcher.start({"xdg-open", file}))
        return;
    const std::string viewer = (std::filesystem::path(programFolder) / "qzview").string();
    if (launcher.start({viewer, file}))
        return;
    // The file is made; only showing it failed, and the user should know.
    notices.message(fmt::format("No viewer could be started for {}: the desktop has no application for QZ "
                                "files and qzview is not installed beside this program.",
                                QuotedPath(path)));
}

} // namespace rv
