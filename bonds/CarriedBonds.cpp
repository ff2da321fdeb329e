#include "bonds/CarriedBonds.h"

#include "bonds/CalcBond.h"

#include <algorithm>

namespace rv {

CarriedBonds::CarriedBonds(QZWidth width, std::size_t firstGroupAtoms, std::size_t nBond)
    : width_(width), colours_(firstGroupAtoms, BondCountColor(0)), bonds_(nBond)
{
    PackBonds(width_, bonds_, bondBytes_);
}

void CarriedBonds::setBondBytes(std::vector<std::uint8_t>& bytes)
{
    bondBytes_.swap(bytes);
    unpacked_ = false;
}

void CarriedBonds::inherit(std::span<const TAtomRecord> atoms, std::vector<TBondRecord>& bonds, PackedScene* packed,
                           BondSearch search)
{
    if (search == BondSearch::Complete) {
        for (std::size_t i = 0; i < colours_.size(); ++i)
            colours_[i] = atoms[i].Color;
        searched_ = true;
        // A complete search marks the records after the last bond unused
        // and leaves their atom numbers alone; filled records never have
        // the unused colour.
        const auto unused = std::find_if(bonds.begin(), bonds.end(),
                                         [](const TBondRecord& b) { return b.Color == UnusedBondColor; });
        const auto first = static_cast<std::size_t>(unused - bonds.begin());
        for (std::size_t i = first; i < bonds.size(); ++i) {
            bonds[i].Atom1 = bonds_[i].Atom1;
            bonds[i].Atom2 = bonds_[i].Atom2;
        }
        if (packed) {
            // Unused records are never refused, so the table may be packed here.
            if (unpacked_)
                PackBonds(width_, bonds_, bondBytes_);
            const auto recordBytes = static_cast<std::size_t>(BondRecordBytes(width_));
            std::copy(bondBytes_.begin() + static_cast<std::ptrdiff_t>(first * recordBytes), bondBytes_.end(),
                      packed->bonds.begin() + static_cast<std::ptrdiff_t>(first * recordBytes));
            for (std::size_t i = first; i < bonds.size(); ++i)
                packed->bonds[i * recordBytes] = UnusedBondColor;
        }
    } else if (packed && (searched_ || search == BondSearch::Overflowed)) {
        const auto recordBytes = static_cast<std::size_t>(AtomRecordBytes(width_));
        for (std::size_t i = 0; i < colours_.size(); ++i)
            packed->atoms[i * recordBytes] = colours_[i];
    }
    // An overflow fills every record, so its table is its own.
    if (search != BondSearch::Skipped) {
        bonds_.swap(bonds);
        if (packed)
            setBondBytes(packed->bonds);
        else
            unpacked_ = true;
    }
}

} // namespace rv
