/*
 * Fills the bond table of one scene, either by testing every pair of molecules or by cell lists
 * wherever the region allows them. Each search runs the three passes in order through a single
 * BondRecordFill, so records continue across passes and the overflow of any pass ends the whole
 * search. Finish runs only after every pass fits the table. CountBondRecords makes the same choice
 * between cells and all pairs for each pass, so its count matches what CalcBond would write.
 */
#include "bonds/CalcBond.h"

#include "common/Errors.h"
#include "bonds/CalcBondPasses.h"
#include "bonds/CellListBondSearch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rv {

void ThrowZeroRegion(char axis)
{
    // The axis letter fills all three placeholders, so for 'x' the message names the x size and
    // Vlx2 - Vlx1.
    throw CalculationError(fmt::format("Division by zero: the region size along {0} (Vl{0}2 - Vl{0}1) is 0.", axis));
}

namespace {

BondTable Finish(BondRecordFill& fill)
{
    // Marking the rest unused comes first, and both steps run only on a complete search, so an
    // overflowed table keeps its records and its atom colours as they were.
    fill.markRestUnused();
    fill.colourFirstGroup();
    return BondTable::Complete;
}

// Cells need a region of positive, finite sizes along its periodic axes
// and finite ones along its open axes; in any other region (a periodic size
// of 0 makes a pair test fail) only the plain search behaves as specified.
bool CellsFit(const RegionSizes& region)
{
    const double sizes[3] = {region.x, region.y, region.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double size = sizes[axis];
        // For example, a periodic size of 0 or NaN refuses cells, while an open size of 0 is
        // accepted because open axes take no periodic image.
        if (!(std::isfinite(size) && (region.periodic[axis] ? size > 0 : size >= 0)))
            return false;
    }
    return true;
}

} // namespace

BondTable CalcBondAllPairs(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                           std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    // These counts are local, so their memory is not reused from call to call.
    std::vector<BondCount> bondCounts;
    BondRecordFill fill(groups, atoms, bonds, bondCounts);
    for (const BondPass& pass : BondPasses(groups, lengths)) {
        if (!SearchAllPairs(pass, region, fill))
            return BondTable::Overflowed;
    }
    return Finish(fill);
}

BondTable CalcBond(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                   std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds, CellListBondSearch& cells)
{
    // A region unfit for cells sends every pass to the plain search, which also throws on a zero
    // periodic size as specified.
    if (!CellsFit(region))
        return CalcBondAllPairs(groups, region, lengths, atoms, bonds);
    BondRecordFill fill(groups, atoms, bonds, cells.bondCounts());
    for (const BondPass& pass : BondPasses(groups, lengths)) {
        // A length of 0 or less (or NaN) bonds nothing, and in this region no
        // pair test can fail: the pass would find nothing.
        if (!(pass.length > 0) || !pass.hasPairs())
            continue;
        // If cells.prepare declines the pass, only that pass falls back to all pairs, and it fills
        // the same table.
        const bool fits = cells.prepare(pass, region) ? cells.search(pass, region, fill)
                                                      : SearchAllPairs(pass, region, fill);
        if (!fits)
            return BondTable::Overflowed;
    }
    return Finish(fill);
}

std::int64_t CountBondRecords(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                              std::span<const TAtomRecord> atoms, CellListBondSearch& cells)
{
    const auto perMolecule = static_cast<std::size_t>(groups.atomsPerMolecule());
    std::int64_t records = 0;
    for (const BondPass& pass : BondPasses(groups, lengths)) {
        if (!pass.hasPairs())
            continue;
        // These are the same conditions CalcBond uses, so every pass is counted by the same search
        // that would fill it.
        if (CellsFit(region) && pass.length > 0 && cells.prepare(pass, region)) {
            records += static_cast<std::int64_t>(cells.count(pass, region, atoms, perMolecule));
            continue;
        }
        for (int j = pass.jBegin; j < pass.jEnd; ++j) {
            // Starting k at j + 1 meets each within-group pair once; in the 1-2 pass kBegin
            // already exceeds every j.
            for (int k = std::max(pass.kBegin, j + 1); k < pass.kEnd; ++k)
                records += BondGrade(atoms[static_cast<std::size_t>(j) * perMolecule],
                                     atoms[static_cast<std::size_t>(k) * perMolecule], region, pass.length)
                               .has_value();
        }
    }
    return records;
}

BondTable CalcBond(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                   std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    // Fresh cell lists on each call, so nothing is kept for the next scene.
    CellListBondSearch cells;
    return CalcBond(groups, region, lengths, atoms, bonds, cells);
}

} // namespace rv
