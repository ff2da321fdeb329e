/*
 * Reads one scene's coordinates into atom records as hundredths and colours the second group one
 * molecule at a time; an unreadable number throws FileError, and a coordinate out of range throws
 * Refusal.
 */
#include "make/ReadScene.h"

#include "common/Errors.h"
#include "make/ParseCoordinate.h"

#include <fmt/format.h>

#include <string>

namespace rv {
namespace {

// The message names the number that could not be read ("the y coordinate
// of atom 31 in scene 1").
template <class Reader>
[[noreturn]] void ThrowUnreadable(const Reader& input, const std::string& what)
{
    throw FileError(input.describeFailure(what));
}

// Reads the three coordinates of one atom.
void ReadAtom(PosTextReader& pos, int scene, std::int64_t atomIndex, TAtomRecord& atom)
{
    // One loop fills X, Y and Z in file order; "xyz"[axis] names the axis in unreadable messages
    // and "XYZ"[axis] in refusals.
    std::int32_t* const coordinates[3] = {&atom.X, &atom.Y, &atom.Z};
    for (int axis = 0; axis < 3; ++axis) {
        ScaledCoordinate c;
        if (!pos.read(ParseCoordinate, c))
            ThrowUnreadable(pos, fmt::format("the {} coordinate of atom {} in scene {}", "xyz"[axis], atomIndex + 1,
                                             scene));
        if (!c.inRange)
            throw Refusal(fmt::format("In scene {} the {} coordinate of atom {} is {}, outside the range of a QZ "
                                      "file (-21474836.48 to 21474836.47).",
                                      scene, "XYZ"[axis], atomIndex + 1, c.value));
        *coordinates[axis] = c.hundredths;
    }
}

} // namespace

template <class MaskReader>
void ReadScene(int scene, PosTextReader& pos, std::type_identity_t<MaskReader>* mask, int defaultColor,
               const MoleculeGroups& groups, std::span<TAtomRecord> atoms)
{
    const std::int64_t perMolecule = groups.atomsPerMolecule();
    std::int64_t n = 0;
    // Atoms lie molecule after molecule, first group first: with nMol1 = 2 and 3 atoms a molecule,
    // records 0..5 are the first group and the second group starts at 6.
    for (const std::int64_t firstGroupEnd = groups.nMol1 * perMolecule; n < firstGroupEnd; ++n)
        ReadAtom(pos, scene, n, atoms[static_cast<std::size_t>(n)]);

    // Scene 1 never reads the mask, so its second group always takes defaultColor.
    const bool fromMask = mask != nullptr && scene > 1;
    for (int m = groups.nMol1; m < groups.nMol; ++m) {
        int colour = defaultColor;
        if (fromMask && !mask->readInt(colour))
            ThrowUnreadable(*mask, fmt::format("the colour of molecule {} in scene {}", m + 1, scene));
        for (std::int64_t i = 0; i < perMolecule; ++i, ++n) {
            TAtomRecord& atom = atoms[static_cast<std::size_t>(n)];
            // A colour of 260 is stored as 4.
            atom.Color = static_cast<std::uint8_t>(colour);  // the low 8 bits
            ReadAtom(pos, scene, n, atom);
        }
    }
}

// Only these two readers are instantiated, matching the header's extern declarations.
template void ReadScene<PosTextReader>(int, PosTextReader&, PosTextReader*, int, const MoleculeGroups&,
                                      std::span<TAtomRecord>);
template void ReadScene<WordsReader>(int, PosTextReader&, WordsReader*, int, const MoleculeGroups&,
                                    std::span<TAtomRecord>);

} // namespace rv
