/*
 * Builds the three passes of a bond search, fills the bond table record by record, and runs the
 * plain all-pairs search. The fill also keeps each first-group molecule's 1-1 bond count, which
 * colours that molecule's atoms once the search is complete.
 */
#include "bonds/CalcBondPasses.h"

#include <algorithm>

namespace rv {

std::array<BondPass, 3> BondPasses(const MoleculeGroups& groups, const BondLengths& lengths)
{
    const int nMol1 = groups.nMol1;
    const int nMol = groups.nMol;
    // For nMol1 = 3 and nMol = 5, pass 1-1 yields pairs (0,1), (0,2), (1,2), pass 1-2 yields 3 x 2
    // = 6 pairs, and pass 2-2 yields (3,4). Only 1-1 counts bonds.
    return {{
        {0, nMol1, 0, nMol1, lengths.l11, BondKind::Group11, true},
        {0, nMol1, nMol1, nMol, lengths.l12, BondKind::Group12, false},
        {nMol1, nMol, nMol1, nMol, lengths.l22, BondKind::Group22, false},
    }};
}

BondRecordFill::BondRecordFill(const MoleculeGroups& groups, std::span<TAtomRecord> atoms,
                               std::span<TBondRecord> bonds, std::vector<BondCount>& bondCounts)
    : nMol1_(groups.nMol1), perMolecule_(static_cast<std::size_t>(groups.atomsPerMolecule())), atoms_(atoms),
      bonds_(bonds), bondCounts_(bondCounts)
{
    // The counts are reset to zero, one per first-group molecule, so reused storage starts clean.
    bondCounts_.assign(static_cast<std::size_t>(nMol1_), 0);
}

void BondRecordFill::markRestUnused()
{
    for (std::size_t b = filled_; b < bonds_.size(); ++b)
        bonds_[b].Color = UnusedBondColor;
}

void BondRecordFill::colourFirstGroup()
{
    for (int j = 0; j < nMol1_; ++j) {
        const std::uint8_t colour = BondCountColor(bondCounts_[static_cast<std::size_t>(j)]);
        // Molecule j's atoms occupy [j x perMolecule, (j + 1) x perMolecule).
        const std::size_t first = static_cast<std::size_t>(j) * perMolecule_;
        for (std::size_t i = first; i < first + perMolecule_; ++i)
            atoms_[i].Color = colour;
    }
}

bool SearchAllPairs(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill)
{
    for (int j = pass.jBegin; j < pass.jEnd; ++j) {
        for (int k = std::max(pass.kBegin, j + 1); k < pass.kEnd; ++k) {
            const std::optional<int> grade = BondGrade(fill.firstAtom(j), fill.firstAtom(k), region, pass.length);
            // A false result from add means the table was full, which stops the pass at once.
            if (grade && !fill.add(pass, j, k, *grade))
                return false;
        }
    }
    return true;
}

} // namespace rv
