#include "bonds/CarriedBonds.h"

#include "bonds/CalcBond.h"

#include <algorithm>

namespace rv {

CarriedBonds::CarriedBonds(std::size_t firstGroupAtoms, std::size_t nBond)
    : colours_(firstGroupAtoms, BondCountColor(0)), bonds_(nBond)
{
}

void CarriedBonds::inherit(std::span<TAtomRecord> atoms, std::vector<TBondRecord>& bonds, BondSearch search)
{
    if (search == BondSearch::Complete) {
        for (std::size_t i = 0; i < colours_.size(); ++i)
            colours_[i] = atoms[i].Color;
        // A complete search marks the records after the last bond unused
        // and leaves their atom numbers alone; filled records never have
        // the unused colour.
        const auto unused = std::find_if(bonds.begin(), bonds.end(),
                                         [](const TBondRecord& b) { return b.Color == UnusedBondColor; });
        for (auto i = static_cast<std::size_t>(unused - bonds.begin()); i < bonds.size(); ++i) {
            bonds[i].Atom1 = bonds_[i].Atom1;
            bonds[i].Atom2 = bonds_[i].Atom2;
        }
    } else {
        for (std::size_t i = 0; i < colours_.size(); ++i)
            atoms[i].Color = colours_[i];
    }
    // An overflow fills every record, so its table is its own.
    if (search != BondSearch::Skipped)
        bonds_.swap(bonds);
}

} // namespace rv
