#pragma once
// The six file operations with what the File Processing page, the progress
// window and qztool need to know of each: one row per operation, in the
// order of the page's radio group.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rv {

enum class FileOperation {
    Connect,
    Combine,
    PickUpScenes,
    PickUpMolecules,
    ToPositionFile,
    ConvertWidth,
};

struct FileOperationFacts {
    FileOperation operation;
    std::string_view item;     // the radio item on the File Processing page
    std::string_view caption;  // the progress window's caption while its scenes run
    std::string_view command;  // the qztool subcommand
    std::string_view summary;  // the subcommand's line in qztool's help
    int inputs;                // QZ inputs read: with 2, Input File 2 too
    bool opensOutput;          // a finished output is handed to the desktop
};

inline constexpr std::array<FileOperationFacts, 6> FileOperationTable{{
    {FileOperation::Connect, "Connect continuous QZs", "Now connecting QZ...", "connect",
     "Connect QZ files of which each goes on where the one before it stops (the first scene of each later file is "
     "the last of the one before)",
     2, true},
    {FileOperation::Combine, "Combine QZs", "Now combinig QZ...", "combine",
     "Combine the systems of two QZ files with the same times side by side", 2, true},
    {FileOperation::PickUpScenes, "Pick up scenes from QZ", "Now picking up scenes from QZ...", "scenes",
     "Pick up every Step-th scene from From to To", 1, true},
    {FileOperation::PickUpMolecules, "Pick up molecules from QZ", "Now picking up molecules from QZ...", "molecules",
     "Pick up the listed molecules from a QZ file", 1, true},
    {FileOperation::ToPositionFile, "QZ to pos. file", "Now writing pos. file...", "topos",
     "Write the coordinates of a QZ file back out as a position file", 1, false},
    {FileOperation::ConvertWidth, "QZ16 <--> QZ32", "Now converting QZ...", "convert",
     "Rewrite a QZ file in the other width (QZ16 <-> QZ32)", 1, true},
}};

constexpr const FileOperationFacts& FactsOf(FileOperation operation)
{
    return FileOperationTable[static_cast<std::size_t>(operation)];
}

// A row stands at the index of its operation, so FactsOf is a plain lookup.
static_assert([] {
    for (std::size_t i = 0; i < FileOperationTable.size(); ++i) {
        if (static_cast<std::size_t>(FileOperationTable[i].operation) != i)
            return false;
    }
    return true;
}());

// The progress caption as the scene loop takes it.
inline std::string CaptionOf(FileOperation operation)
{
    return std::string(FactsOf(operation).caption);
}

// Connecting and combining read Input File 2; the other four leave it alone.
constexpr bool ReadsInputFile2(FileOperation operation)
{
    return FactsOf(operation).inputs == 2;
}

} // namespace rv
