#include "make/CellList.h"

#include <algorithm>
#include <cmath>

namespace rv {
namespace {

// How much wider than the bond length the reach is. Coordinates are whole
// hundredths below 2^31 in magnitude, so the pair test and the binned places
// each round by less than 1e-7 of the unit plus a few parts in 1e16 of the
// region size and the bond length; this covers that many times over and is
// still far below the hundredth that coordinates are given in.
double Slack(double length, double largestSize)
{
    return 1e-5 + 1e-12 * (length + largestSize);
}

// No axis needs more cells than this; it also keeps the cell count's product
// within 64 bits.
constexpr double MostCellsPerAxis = 1 << 20;

} // namespace

bool CellList::layOut(const RegionSizes& region, double length, std::size_t maxCells)
{
    const double sizes[3] = {region.x, region.y, region.z};
    const double reach = length + Slack(length, std::max({region.x, region.y, region.z}));
    std::int64_t cells[3];
    for (int i = 0; i < 3; ++i) {
        const double fit = std::floor(sizes[i] / reach);
        if (!(fit >= 3))
            return false;
        std::int64_t n = static_cast<std::int64_t>(std::min(fit, MostCellsPerAxis));
        while (n >= 3 && sizes[i] / static_cast<double>(n) < reach)
            --n;  // the division rounded up
        if (n < 3)
            return false;
        cells[i] = n;
    }
    // Coarser cells keep the memory in proportion to the molecules.
    while (cells[0] * cells[1] * cells[2] > static_cast<std::int64_t>(maxCells)) {
        std::int64_t& finest = *std::max_element(cells, cells + 3);
        if (finest == 3)
            break;
        finest = std::max<std::int64_t>(3, finest / 2);
    }
    for (int i = 0; i < 3; ++i)
        axes_[static_cast<std::size_t>(i)] = {sizes[i], 1 / sizes[i], static_cast<int>(cells[i])};
    reachSquared_ = reach * reach;
    cellStart_.assign(static_cast<std::size_t>(cells[0] * cells[1] * cells[2]) + 1, 0);
    entries_.clear();
    return true;
}

void CellList::placeOnAxis(const Axis& axis, std::int32_t coordinate, double& place, int& cell) const
{
    // Coordinates need not lie inside the region: only their place within
    // a period counts.
    const double periods = coordinate * 0.01 * axis.inverseSize;
    const double fraction = periods - std::floor(periods);  // 0 to 1, both ends included
    place = fraction * axis.size;
    cell = std::min(static_cast<int>(fraction * axis.cells), axis.cells - 1);
}

CellList::Place CellList::locate(const TAtomRecord& atom) const
{
    Place p{};
    placeOnAxis(axes_[0], atom.X, p.x, p.cx);
    placeOnAxis(axes_[1], atom.Y, p.y, p.cy);
    placeOnAxis(axes_[2], atom.Z, p.z, p.cz);
    return p;
}

CellList::Entry CellList::entryOf(const TAtomRecord& atom, int molecule, int& cell) const
{
    const Place p = locate(atom);
    cell = cellIndex(p);
    return {p.x, p.y, p.z, atom.X, atom.Y, atom.Z, molecule};
}

CellList::Place CellList::placeOf(const Entry& e, int cellIndex) const
{
    const int cellsX = axes_[0].cells;
    const int cellsY = axes_[1].cells;
    return {e.x, e.y, e.z, cellIndex % cellsX, cellIndex / cellsX % cellsY, cellIndex / cellsX / cellsY};
}

void CellList::fill(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end)
{
    const std::size_t count = static_cast<std::size_t>(std::max(0, end - begin));
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    entries_.resize(count);
    // A counting sort by cell: count, then place each molecule after the
    // cells before its own. Locating twice is cheaper than keeping the cells.
    for (int m = begin; m < end; ++m) {
        const Place p = locate(atoms[static_cast<std::size_t>(m) * perMolecule]);
        ++cellStart_[static_cast<std::size_t>(cellIndex(p)) + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    // cellStart_[c] serves as cell c's next free slot, and ends as the start of cell c + 1.
    for (int m = begin; m < end; ++m) {
        int cell = 0;
        const Entry e = entryOf(atoms[static_cast<std::size_t>(m) * perMolecule], m, cell);
        entries_[cellStart_[static_cast<std::size_t>(cell)]++] = e;
    }
    // Shift back: the start of cell c is where cell c - 1 ended.
    for (std::size_t c = cellStart_.size() - 1; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

} // namespace rv
