/*
 * Reads, writes and locates setup files. Reading loads at most MaxSetupFileBytes, splits the text
 * into lines and reads the flag and bond-length values by key. It then removes the first line of
 * each key, and what remains is the header layout. Writing outputs the layout lines, then the
 * flags that are on, then all three bond lengths, each line ended by CR LF. The text is saved
 * through an OutputFile that is committed only after a successful flush. The start-up setup path
 * is the last ".ini" argument, or else the default path.
 */
#include "setup/SetupFile.h"

#include "common/Errors.h"
#include "common/FileExtension.h"
#include "common/OutputFile.h"
#include "common/Paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace rv {
namespace {

constexpr char SetupFileName[] = "revedudod.ini";
constexpr std::string_view RegionCenterKey = "RegeonCenter(0,0,0)";
constexpr std::string_view MaskFileKey = "MaskFile";
constexpr std::array<std::string_view, 3> BondLengthKeys = {"BondLength(1-1)", "BondLength(1-2)", "BondLength(2-2)"};

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    // The error_code overload turns a failed check into "not a folder" instead of an exception.
    return std::filesystem::is_directory(path, ec);
}

// The first layout line whose name (its text before the first "=") is the
// key, letter case ignored; the layout's size when there is none.
std::size_t FindKeyLine(const std::vector<std::string>& layout, std::string_view key)
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto eq = layout[i].find('=');
        // Lines without "=" never match. "maskfile=true" matches the key "MaskFile".
        if (eq != std::string::npos && EqualIgnoringCase(std::string_view(layout[i]).substr(0, eq), key))
            return i;
    }
    return layout.size();
}

std::optional<std::string> KeyValue(const std::vector<std::string>& layout, std::string_view key)
{
    const std::size_t line = FindKeyLine(layout, key);
    if (line == layout.size())
        return std::nullopt;
    // The value is everything after the first "=", so "a=b=c" gives "b=c" and "MaskFile=" gives an
    // empty value.
    return layout[line].substr(layout[line].find('=') + 1);
}

// Reads at most MaxSetupFileBytes; a longer file (or /dev/zero) is no setup file.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in;
    // A folder is never opened, so the error can report EISDIR instead of a vague errno.
    if (!IsFolder(path))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        throw FileError(fmt::format("Cannot open the file {}: {}.", QuotedPath(path),
                                    std::strerror(IsFolder(path) ? EISDIR : errno)));
    // The buffer is one byte larger than the limit, so a file over the limit fills it and is
    // refused without being read further. Reaching the end of the file sets failbit, but only
    // bad() counts as a read error.
    std::string text(MaxSetupFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        throw FileError(fmt::format("Cannot read the file {}.", QuotedPath(path)));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxSetupFileBytes)
        throw FileError(fmt::format("The file {} is larger than {} bytes, too large for a setup file.",
                                    QuotedPath(path), MaxSetupFileBytes));
    return text;
}

} // namespace

std::vector<std::string> SplitSetupLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // When no break follows, npos is clamped to the text's size, which makes the rest of the
        // text the last line.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        if (end == text.size())
            break;
        start = end + 1;
        // CR LF counts as a single break. For example, "a\r\nb" gives "a" and "b", while "a\n\nb"
        // gives "a", an empty line and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

SetupValues ReadSetupFile(const std::string& path)
{
    SetupValues setup;
    setup.layout = SplitSetupLines(ReadWholeFile(path));
    std::vector<std::string>& layout = setup.layout;

    // Values are compared letter case included: "True" is off.
    setup.regionCenter = KeyValue(layout, RegionCenterKey) == "true";
    setup.maskFile = KeyValue(layout, MaskFileKey) == "true";
    for (std::size_t i = 0; i < BondLengthKeys.size(); ++i)
        setup.bondLengths[i] = KeyValue(layout, BondLengthKeys[i]).value_or("");

    // Only the first line of each key leaves the layout; repeats stay as entries.
    for (std::string_view key : {RegionCenterKey, MaskFileKey, BondLengthKeys[0], BondLengthKeys[1], BondLengthKeys[2]}) {
        const std::size_t line = FindKeyLine(layout, key);
        if (line < layout.size())
            layout.erase(layout.begin() + static_cast<std::ptrdiff_t>(line));
    }
    return setup;
}

void WriteSetupFile(const std::string& path, const SetupValues& setup)
{
    std::string text;
    auto line = [&text](std::string_view s) {
        text += s;
        text += "\r\n";
    };
    for (const std::string& entry : setup.layout)
        line(entry);
    // The flags are written only when on, because an absent key reads back as off.
    if (setup.regionCenter)
        line(fmt::format("{}=true", RegionCenterKey));
    if (setup.maskFile)
        line(fmt::format("{}=true", MaskFileKey));
    for (std::size_t i = 0; i < BondLengthKeys.size(); ++i)
        line(fmt::format("{}={}", BondLengthKeys[i], setup.bondLengths[i]));

    // Errors give the system's reason; a failed save leaves the old file.
    OutputFile out(path);
    out.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flushBuffer())
        throw FileError(out.failureMessage());
    // Commit happens only after the flush succeeded. A thrown FileError leaves the commit undone.
    out.commit();
}

std::string DefaultSetupPath(const std::string& executablePath)
{
    const std::string beside = FileFolder(executablePath) + SetupFileName;
    std::error_code error;
    // Any error while checking counts as "not there" and falls through to the per-user location.
    if (std::filesystem::is_regular_file(beside, error))
        return beside;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // An unset, empty or relative XDG_CONFIG_HOME falls back to $HOME/.config. With HOME unset,
    // the path becomes relative.
    if (configHome && std::filesystem::path(configHome).is_absolute()) {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home ? home : "") / ".config";
    }
    return (folder / "revedudod" / SetupFileName).string();
}

StartupSetup StartupSetupFile(const std::string& executablePath, const std::vector<std::string>& arguments)
{
    StartupSetup setup{DefaultSetupPath(executablePath), false};
    for (const std::string& argument : arguments) {
        // Each match overwrites the earlier one, so the last ".ini" argument wins.
        if (FileExtension(argument) == ".ini")
            setup = {argument, true};
    }
    return setup;
}

} // namespace rv
