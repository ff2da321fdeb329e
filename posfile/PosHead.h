#pragma once
// The head of a position file read by a header layout: one number per item,
// in the order of the layout. Writing the values into the Make page's fields
// is the page's business; a Make run reads the head only to stand at scene 1.
#include "posfile/PosTextReader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// The twelve header items a layout is made of.
inline constexpr std::string_view ItemInt = "int";
inline constexpr std::string_view ItemFloat = "float";
inline constexpr std::string_view ItemMolType = "Mol. Type";
inline constexpr std::string_view ItemNMol1 = "Num. of Mol. 1";
inline constexpr std::string_view ItemNMol2 = "Num. of Mol. 2";
inline constexpr std::string_view ItemNScene = "Num. of Scenes";
inline constexpr std::string_view ItemRegionSize = "Region Size";
inline constexpr std::string_view ItemRegionSizeX = "Region Size x";
inline constexpr std::string_view ItemRegionSizeY = "Region Size y";
inline constexpr std::string_view ItemRegionSizeZ = "Region Size z";
inline constexpr std::string_view ItemInitialTime = "Initial Time";
inline constexpr std::string_view ItemTimeStep = "Time Step";

inline constexpr std::array<std::string_view, 12> HeaderItems = {
    ItemInt,         ItemFloat,       ItemMolType,     ItemNMol1,
    ItemNMol2,       ItemNScene,      ItemRegionSize,  ItemRegionSizeX,
    ItemRegionSizeY, ItemRegionSizeZ, ItemInitialTime, ItemTimeStep,
};

// The kind of number an item names; None for a text that is no header item
// (matched exactly, case included).
enum class HeadNumber { None, Integer, Real };
HeadNumber NumberOfItem(std::string_view item);

// What one item of the layout read.
struct HeadValue {
    std::string item;
    HeadNumber kind = HeadNumber::None;
    bool read = false;  // false: malformed, or the reader had failed
    int integer = 0;   // when kind is Integer and read
    double real = 0;   // when kind is Real and read
};

// Rewinds the reader (clearing an earlier failure), then reads one number
// per item of the layout, first to last. Afterwards the reader stands just
// behind the head, at the first number of scene 1, unless it failed.
std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout);

// A position file is read twice, its head and then its scenes, so it must
// be a file that can be read again from its start: a pipe, a FIFO or a
// device is refused with FileError (a FIFO is not even opened, which would
// wait for a writer). A missing file passes; opening it tells.
void RefuseUnrereadablePosFile(const std::string& path);

// The first item of the layout that could not be read, or nullptr.
const HeadValue* FirstUnreadItem(const std::vector<HeadValue>& values);

// The head preview of the header layout window: `count` lines read from the
// start of the file (empty ones once the file ended or a line was too long),
// and the reader rewound afterwards.
std::vector<std::string> ReadPreviewLines(PosTextReader& pos, int count = 20);

} // namespace rv
