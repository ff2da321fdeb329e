#include "make/CellListBondSearch.h"

#include <algorithm>

namespace rv {
namespace {

// Enough cells for about two per molecule, never fewer than 27.
std::size_t MaxCells(int molecules)
{
    return 2 * static_cast<std::size_t>(molecules) + 27;
}

} // namespace

bool CellListBondSearch::prepare(const BondPass& pass, const RegionSizes& region)
{
    return partners_.layOut(region, pass.length, MaxCells(pass.kEnd - pass.kBegin));
}

// Appends j's bonded partners k >= firstPartner, in the order met.
void CellListBondSearch::addPartners(const BondPass& pass, const RegionSizes& region, const TAtomRecord& j,
                                     const CellList::Place& place, int firstPartner)
{
    partners_.forEachNear(place, firstPartner, [&](const CellList::Entry& k) {
        if (const std::optional<int> grade = BondGrade(j, k.atom(), region, pass.length))
            found_.push_back({k.molecule, *grade});
    });
}

bool CellListBondSearch::search(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill)
{
    const std::span<const TAtomRecord> atoms = fill.atoms();
    const std::size_t perMolecule = fill.atomsPerMolecule();
    partners_.fill(atoms, perMolecule, pass.kBegin, pass.kEnd);
    if (!pass.withinGroup()) {
        // Laid out as the partners' cells, so that walking it gives each j's cell.
        walk_.layOut(region, pass.length, MaxCells(pass.kEnd - pass.kBegin));
        walk_.fill(atoms, perMolecule, pass.jBegin, pass.jEnd);
    }
    if (collectByCell(pass, region, fill.freeRecords()))
        return emitRuns(pass, fill);
    // More bonds than free records: the table overflows, and only a search
    // in the order of j finds which pairs fill it first.
    return searchInOrder(pass, region, fill);
}

// Finds every bonded pair, walking the j molecules cell by cell so that the
// neighbouring cells stay in the cache. False as soon as more than `limit`
// pairs are found.
bool CellListBondSearch::collectByCell(const BondPass& pass, const RegionSizes& region, std::size_t limit)
{
    const CellList& walk = pass.withinGroup() ? partners_ : walk_;
    found_.clear();
    runs_.assign(static_cast<std::size_t>(pass.jEnd - pass.jBegin), {});
    for (int c = 0; c < walk.cellCount(); ++c) {
        for (const CellList::Entry& j : walk.cell(c)) {
            const std::size_t start = found_.size();
            addPartners(pass, region, j.atom(), walk.placeOf(j, c), std::max(pass.kBegin, j.molecule + 1));
            runs_[static_cast<std::size_t>(j.molecule - pass.jBegin)] = {start, found_.size() - start};
            if (found_.size() > limit)
                return false;
        }
    }
    return true;
}

bool CellListBondSearch::emitRuns(const BondPass& pass, BondRecordFill& fill)
{
    for (int j = pass.jBegin; j < pass.jEnd; ++j) {
        const Run& run = runs_[static_cast<std::size_t>(j - pass.jBegin)];
        Partner* const first = found_.data() + run.start;
        if (!emit(pass, j, first, first + run.count, fill))
            return false;
    }
    return true;
}

bool CellListBondSearch::searchInOrder(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill)
{
    for (int j = pass.jBegin; j < pass.jEnd; ++j) {
        const TAtomRecord& atom = fill.firstAtom(j);
        found_.clear();
        addPartners(pass, region, atom, partners_.locate(atom), std::max(pass.kBegin, j + 1));
        if (!emit(pass, j, found_.data(), found_.data() + found_.size(), fill))
            return false;
    }
    return true;
}

// Fills the records of j's partners in the order of k.
bool CellListBondSearch::emit(const BondPass& pass, int j, Partner* first, Partner* last, BondRecordFill& fill)
{
    std::sort(first, last, [](const Partner& a, const Partner& b) { return a.molecule < b.molecule; });
    for (const Partner* p = first; p != last; ++p) {
        if (!fill.add(pass, j, p->molecule, p->grade))
            return false;
    }
    return true;
}

} // namespace rv
