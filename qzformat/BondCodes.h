#pragma once
// The colour codes a Make run writes, as every reader takes them.
//
// A bond record's code tells the kind of pair and t, the bond's length in
// tenths of that kind's bond length (0-9): code = the kind's top code - t.
// The atoms of a first-group molecule take a code for their molecule's
// number of 1-1 bonds.
#include <array>
#include <cstdint>

namespace rv {

// The kinds in their order in the bond table; Other is any code outside
// the three ranges.
enum class BondKind { Group11, Group12, Group22, Other };

inline constexpr int LongestBondT = 9;

struct BondCodeRange {
    BondKind kind;
    int top;  // the code of t 0
};

inline constexpr std::array<BondCodeRange, 3> BondCodeRanges = {{
    {BondKind::Group11, 128},  // 119-128
    {BondKind::Group12, 32},   // 23-32
    {BondKind::Group22, 16},   // 7-16
}};

// The code of a bond of `kind` (not Other) with length t.
constexpr std::uint8_t BondCode(BondKind kind, int t)
{
    return static_cast<std::uint8_t>(BondCodeRanges[static_cast<std::size_t>(kind)].top - t);
}

constexpr BondKind BondKindOf(std::uint8_t code)
{
    for (const BondCodeRange& range : BondCodeRanges)
        if (code <= range.top && code >= range.top - LongestBondT)
            return range.kind;
    return BondKind::Other;
}

// t of a bond code of the three kinds; 0 for Other.
constexpr int BondT(std::uint8_t code)
{
    const BondKind kind = BondKindOf(code);
    return kind == BondKind::Other ? 0 : BondCodeRanges[static_cast<std::size_t>(kind)].top - code;
}

// The code of a first-group molecule's atoms by its 1-1 bonds: 0, 1, 2, 3,
// and 4 or more.
inline constexpr std::array<std::uint8_t, 5> BondCountCodes = {15, 14, 10, 2, 1};

constexpr std::uint8_t BondCountColor(int bonds)
{
    return BondCountCodes[static_cast<std::size_t>(bonds < 4 ? bonds : 4)];
}

} // namespace rv
