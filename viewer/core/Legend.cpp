/*
 * Counts a scene's atoms by colour code and its used bonds by kind. Each nonzero count becomes a
 * legend entry with the palette's colour and a line of text: atom codes first, in code order, then
 * bond kinds, then other bond codes.
 */
#include "viewer/core/Legend.h"

#include <fmt/format.h>

#include <array>

namespace rv::view {

std::vector<LegendEntry> LegendFor(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                                   const Palette& palette)
{
    // There is one counter per possible code, so scanning codes 0 to 255 emits them in order
    // without sorting.
    std::array<std::int64_t, 256> atomCounts{};
    for (const TAtomRecord& a : atoms)
        ++atomCounts[a.Color];
    std::vector<LegendEntry> entries;
    for (int code = 0; code < 256; ++code) {
        if (atomCounts[static_cast<std::size_t>(code)] > 0) {
            const auto c = static_cast<std::uint8_t>(code);
            const std::int64_t n = atomCounts[static_cast<std::size_t>(code)];
            // A count of 1 drops the plural: "1 atom", "2 atoms".
            entries.push_back({palette.atom(c), fmt::format("{}, {} atom{}", AtomCodeMeaning(c), n, n == 1 ? "" : "s")});
        }
    }
    std::array<std::int64_t, 4> kindCounts{};
    for (const TBondRecord& b : bonds)
        if (b.Color != UnusedBondColor)
            ++kindCounts[static_cast<std::size_t>(BondKindOf(b.Color))];
    // Kinds appear in the order of BondCodeRanges, each shown in the colour of its code for t 0.
    for (const BondCodeRange& range : BondCodeRanges) {
        const std::int64_t n = kindCounts[static_cast<std::size_t>(range.kind)];
        if (n > 0)
            entries.push_back({palette.bond(BondCode(range.kind, 0)),
                               fmt::format("{}s ({}), darker when longer", BondKindName(range.kind), n)});
    }
    // Bonds whose codes match no kind come last, shown in the colour of bond code 0.
    if (kindCounts[static_cast<std::size_t>(BondKind::Other)] > 0)
        entries.push_back({palette.bond(0), fmt::format("other bond codes ({})",
                                                        kindCounts[static_cast<std::size_t>(BondKind::Other)])});
    return entries;
}

} // namespace rv::view
