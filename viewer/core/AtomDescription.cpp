/*
 * Builds the status-bar text for picked atoms. DescribeAtom finds an atom's molecule by integer
 * division on the atoms per molecule, then scans every bond record for bonds that touch that
 * molecule's range of atom numbers. DescribeDistance measures two atoms through the nearest
 * periodic image of the header's region.
 */
#include "viewer/core/AtomDescription.h"

#include "viewer/core/Palette.h"

#include <fmt/format.h>

namespace rv::view {

std::int64_t MoleculeOf(const TQZHeader& h, std::int64_t index)
{
    // Atom indices count from 0 and molecules from 1: with 3 atoms a molecule, index 7 gives 7 / 3
    // + 1 = 3.
    return index / AtomsPerMolecule(h) + 1;
}

std::string DescribeAtom(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                         std::int64_t index, int maxBonds)
{
    // The index is not checked against the span, so the caller must pass an atom of this scene.
    const TAtomRecord& a = atoms[static_cast<std::size_t>(index)];
    const Vec3 p = AtomCentre(a);
    const std::int64_t molecule = MoleculeOf(h, index);
    std::string text = fmt::format("Atom {}, molecule {}: colour {}; at ({:.2f}, {:.2f}, {:.2f})", index + 1, molecule,
                                   AtomCodeMeaning(a.Color), p.x, p.y, p.z);
    // Atom numbers in bond records count from 1.
    const std::int64_t first = (molecule - 1) * AtomsPerMolecule(h) + 1;
    // For molecule 3 with 3 atoms a molecule, first = (3 - 1) * 3 + 1 = 7 and last = 9.
    const std::int64_t last = first + AtomsPerMolecule(h) - 1;
    const auto inMolecule = [&](std::int64_t atom) { return atom >= first && atom <= last; };
    std::string list;
    int listed = 0, more = 0;
    for (const TBondRecord& b : bonds) {
        // Unused bond slots are skipped. A bond counts if either end is in the molecule, so bonds
        // that reach other molecules are listed too.
        if (b.Color == UnusedBondColor || !(inMolecule(b.Atom1) || inMolecule(b.Atom2)))
            continue;
        // Past maxBonds the matching bonds are only counted, for the "and N more" tail.
        if (listed == maxBonds) {
            ++more;
            continue;
        }
        const BondKind kind = BondKindOf(b.Color);
        list += fmt::format("{}{}-{} {}", listed ? ", " : "", b.Atom1, b.Atom2, BondKindName(kind));
        // Bonds of a known kind show the t taken from their code; other bonds show the raw code.
        list += kind == BondKind::Other ? fmt::format(" {}", b.Color) : fmt::format(" (t {})", BondT(b.Color));
        ++listed;
    }
    if (listed == 0)
        return text + fmt::format("; molecule {} has no bonds in this scene", molecule);
    text += fmt::format("; bonds of molecule {}: {}", molecule, list);
    if (more > 0)
        text += fmt::format(" and {} more", more);
    return text;
}

double AtomDistance(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::int64_t i, std::int64_t j)
{
    return Length(MinimumImage(AtomCentre(atoms[static_cast<std::size_t>(i)]),
                               AtomCentre(atoms[static_cast<std::size_t>(j)]), RegionOf(h)));
}

std::string DescribeDistance(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::int64_t i, std::int64_t j)
{
    return fmt::format("Atoms {} and {}: distance {:.4g} (nearest image)", i + 1, j + 1, AtomDistance(h, atoms, i, j));
}

} // namespace rv::view
