#pragma once
// Setup files: the header layout, the Region Center and mask-file flags and
// the three bond lengths, one entry a line, every line ended by CR LF.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// What a setup file holds. The Make page applies it and produces it.
struct SetupValues {
    std::vector<std::string> layout;  // the header layout, top to bottom
    bool regionCenter = false;
    bool maskFile = false;
    // Bond lengths 1-1, 1-2 and 2-2 as written; empty when the file has none.
    std::array<std::string, 3> bondLengths;
};

// The lines of a text ended by CR LF, a lone CR or a lone LF; a break at the
// very end adds no line.
std::vector<std::string> SplitSetupLines(std::string_view text);

// A setup file is a few lines; anything larger is refused unread.
inline constexpr std::size_t MaxSetupFileBytes = std::size_t{1} << 20;

// Reads a setup file; throws FileError naming the file when it cannot be read.
SetupValues ReadSetupFile(const std::string& path);

// Writes a setup file; throws FileError naming the file when it cannot be
// created or written.
void WriteSetupFile(const std::string& path, const SetupValues& setup);

// The setup file of this user: "revedudod.ini" beside the executable when it
// is there (a portable copy), else $XDG_CONFIG_HOME/revedudod/revedudod.ini,
// with $HOME/.config when that variable is unset, empty or not absolute.
std::string DefaultSetupPath(const std::string& executablePath);

// The setup file taken at start: the last argument whose extension is
// exactly ".ini", else the default one. A default file that does not exist
// is no error; a named one is.
struct StartupSetup {
    std::string path;
    bool named = false;  // by the command line
};
StartupSetup StartupSetupFile(const std::string& executablePath, const std::vector<std::string>& arguments);

} // namespace rv
