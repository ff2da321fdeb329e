#pragma once
// The twelve items a header layout is made of, and the number each of them
// names in a position file's head.
#include "posfile/PosHead.h"
#include "posfile/PosTextReader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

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
HeadNumber NumberOfItem(std::string_view item);

// Reads the head by a header layout of these items: one number per item,
// of the kind it names (see ReadPosHead in posfile/PosHead.h).
std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout);

} // namespace rv
