/*
 * Finds bonds between molecules by testing the first atoms of molecule pairs with BondGrade, in
 * three passes over the caller's bond table: pairs within the first nMol1 molecules, pairs between
 * those and the rest, then pairs among the rest. Each found bond is written with a colour equal to
 * the pass's top colour minus its grade. When the table fills, the search stops and reports
 * Overflowed. Otherwise the unused records are marked, and each first-group molecule's atoms are
 * coloured by how many 1-1 bonds it has.
 */
#include "make/CalcBond.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace rv {

void ThrowZeroRegion(char axis)
{
    throw Refusal(fmt::format("Division by zero: the region size along {0} (Vl{0}2 - Vl{0}1) is 0.", axis));
}

std::uint8_t BondCountColor(int bonds)
{
    // Counts of four or more share the last colour: 2 bonds gives 10, and 7 bonds gives 1.
    static constexpr std::uint8_t colours[] = {15, 14, 10, 2, 1};
    return colours[bonds < 4 ? bonds : 4];
}

namespace {

// Bond colours are a kind's top colour minus the grade.
constexpr int Top11 = 128;
constexpr int Top12 = 32;
constexpr int Top22 = 16;

class BondSearch {
public:
    BondSearch(const MoleculeGroups& groups, const RegionSizes& region, std::span<TAtomRecord> atoms,
               std::span<TBondRecord> bonds)
        : groups_(groups), region_(region), perMolecule_(groups.atomsPerMolecule()), atoms_(atoms), bonds_(bonds),
          bondCounts_(static_cast<std::size_t>(groups.nMol1), 0)
    {
    }

    // Tests molecules j in [jBegin, jEnd) against k in [max(kBegin, j + 1), kEnd).
    // False when the table overflowed.
    bool pass(int jBegin, int jEnd, int kBegin, int kEnd, double length, int topColour, bool countBonds)
    {
        for (int j = jBegin; j < jEnd; ++j) {
            // Starting k after j meets each unordered pair once; between the groups, kBegin
            // already exceeds every j.
            for (int k = std::max(kBegin, j + 1); k < kEnd; ++k) {
                const std::optional<int> grade = BondGrade(firstAtom(j), firstAtom(k), region_, length);
                if (!grade)
                    continue;
                if (countBonds) {
                    ++bondCounts_[static_cast<std::size_t>(j)];
                    ++bondCounts_[static_cast<std::size_t>(k)];
                }
                // Checked before writing, so a full table returns false instead of writing past
                // its end.
                if (filled_ == bonds_.size())
                    return false;
                bonds_[filled_++] = {static_cast<std::uint8_t>(topColour - *grade), atomNumber(j), atomNumber(k)};
            }
        }
        return true;
    }

    void markRestUnused()
    {
        for (std::size_t b = filled_; b < bonds_.size(); ++b)
            bonds_[b].Color = UnusedBondColor;
    }

    void colourFirstGroup()
    {
        for (int j = 0; j < groups_.nMol1; ++j) {
            const std::uint8_t colour = BondCountColor(bondCounts_[static_cast<std::size_t>(j)]);
            const std::size_t first = static_cast<std::size_t>(j) * perMolecule_;
            for (std::size_t i = first; i < first + perMolecule_; ++i)
                atoms_[i].Color = colour;
        }
    }

private:
    const TAtomRecord& firstAtom(int m) const { return atoms_[static_cast<std::size_t>(m) * perMolecule_]; }
    // The 1-based number of molecule m's first atom: m = 2 with 3 atoms per molecule gives 7.
    std::int32_t atomNumber(int m) const { return static_cast<std::int32_t>(std::int64_t{m} * perMolecule_ + 1); }

    const MoleculeGroups& groups_;
    const RegionSizes& region_;
    std::size_t perMolecule_;
    std::span<TAtomRecord> atoms_;
    std::span<TBondRecord> bonds_;
    std::vector<int> bondCounts_;  // 1-1 bonds of each first-group molecule
    std::size_t filled_ = 0;
};

} // namespace

BondTable CalcBond(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                   std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    const int nMol1 = groups.nMol1;
    const int nMol = groups.nMol;
    BondSearch search(groups, region, atoms, bonds);
    // The && stops at the first pass that overflows, and only the first pass counts bonds, so the
    // atom colours reflect 1-1 bonds alone.
    const bool fits = search.pass(0, nMol1, 0, nMol1, lengths.l11, Top11, true) &&
                      search.pass(0, nMol1, nMol1, nMol, lengths.l12, Top12, false) &&
                      search.pass(nMol1, nMol, 0, nMol, lengths.l22, Top22, false);
    if (!fits)
        return BondTable::Overflowed;
    search.markRestUnused();
    search.colourFirstGroup();
    return BondTable::Complete;
}

} // namespace rv
