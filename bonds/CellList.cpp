#include "bonds/CellList.h"

#include "bonds/OnThreads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rv {
namespace {

// How much wider than the bond length the reach is. Coordinates are whole
// hundredths below 2^31 in magnitude, so the pair test and the places in
// double precision round by less than 1e-7 of the unit plus a few parts in
// 1e16 of the region size and the bond length; the places kept in single
// precision add less than 2e-7 of the region size, and measuring their
// distances in single precision less than 3e-7 of the region
// size and 2e-7 of the reach. This covers all of it with room to spare, and
// the reach still exceeds the bond length by far less than the hundredth
// that coordinates are given in.
double Slack(double length, double largestSize)
{
    return 1e-5 + 1e-6 * largestSize + 1e-12 * length;
}

// No axis needs more cells than this; it also keeps the cell count's product
// within 64 bits.
constexpr double MostCellsPerAxis = 1 << 20;

} // namespace

bool CellList::layOut(const RegionSizes& region, double length, std::size_t maxCells)
{
    const double sizes[3] = {region.x, region.y, region.z};
    const double reach = length + Slack(length, std::max({region.x, region.y, region.z}));
    if (!std::isfinite(reach))
        return false;
    std::int64_t cells[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const double fit = std::floor(sizes[i] / reach);
        // Along an open axis one cell serves however short the axis is.
        std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::min(fit, MostCellsPerAxis)));
        while (n > 1 && sizes[i] / static_cast<double>(n) < reach)
            --n;  // the division rounded up
        // Along a periodic axis two cells would be each other's neighbours
        // on both sides, and meet twice: one cell serves there too.
        if (region.periodic[i] && n < 3)
            n = 1;
        cells[i] = n;
    }
    // Coarser cells keep the memory in proportion to the molecules.
    while (cells[0] * cells[1] * cells[2] > static_cast<std::int64_t>(maxCells)) {
        std::int64_t& finest = *std::max_element(cells, cells + 3);
        if (finest == 3)
            break;
        finest = std::max<std::int64_t>(3, finest / 2);
    }
    for (std::size_t i = 0; i < 3; ++i)
        axes_[i] = {sizes[i], sizes[i] > 0 ? 1 / sizes[i] : 0, static_cast<int>(cells[i]), region.periodic[i],
                    region.periodic[i] && cells[i] >= 3, region.low[i]};
    reachSquared_ = reach * reach;
    // Binning sets every cell's start, layer by layer: with a million
    // molecules, clearing the cells here, or the binned molecules, would
    // cost a pass over memory that has left the cache.
    cellStart_.resize(static_cast<std::size_t>(cells[0] * cells[1] * cells[2]) + 1);
    return true;
}

void CellList::placeOnAxis(const Axis& axis, std::int32_t coordinate, double& place, int& cell)
{
    if (!axis.periodic) {
        // Held between the walls: places come no farther apart than the
        // coordinates, so no pair within reach is lost.
        place = std::clamp(coordinate * static_cast<double>(Hundredth) - axis.low, 0.0, axis.size);
        cell = std::min(static_cast<int>(place * axis.inverseSize * axis.cells), axis.cells - 1);
        return;
    }
    if (!axis.wraps) {
        // One cell, and no place along the axis: the cheap distance leaves
        // it out.
        place = 0;
        cell = 0;
        return;
    }
    // Coordinates need not lie inside the region: only their place within
    // a period counts.
    const double periods = coordinate * static_cast<double>(Hundredth) * axis.inverseSize;
    // floor(periods) without a library call: |periods| stays far below 2^63,
    // since an axis that wraps is at least three reaches of 1e-5 wide.
    const double whole = static_cast<double>(static_cast<std::int64_t>(periods));
    const double fraction = periods - (whole > periods ? whole - 1 : whole);  // 0 to 1, both ends included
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

int CellList::layerOf(const TAtomRecord& atom) const
{
    double place = 0;
    int cell = 0;
    placeOnAxis(axes_[2], atom.Z, place, cell);
    return cell;
}

void CellList::fill(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end, int threads)
{
    sortByLayer(atoms, perMolecule, begin, end, threads);
    binAllLayers(threads);
}

void CellList::sortByLayer(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end,
                           int threads)
{
    const std::size_t count = static_cast<std::size_t>(std::max(0, end - begin));
    const auto firstAtom = [&](std::size_t i) -> const TAtomRecord& {
        return atoms[(static_cast<std::size_t>(begin) + i) * perMolecule];
    };
    // Two counting sorts, each keeping the order of equal keys, so that no
    // step jumps about the memory of all cells: by layer of cells along z
    // first, then the molecules of each layer by cell, among the layer's
    // cells. The first sort moves only what the bins keep, and finds the
    // layer twice rather than keep it: with a million molecules the sort's
    // writes, to a hundred places at once, leave the cache, and each byte
    // less they move counts. The second locates each molecule once more,
    // one layer at a time, in memory that stays in the cache.
    // The first sort is split by ranges of molecules, each part with counts
    // of its own; the second by blocks of layers.
    const int parts = std::clamp(threads, 1, std::max(end - begin, 1));
    const auto partStart = [&](int part) {
        return count * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    };
    const auto layers = static_cast<std::size_t>(axes_[2].cells);
    const auto slotsOf = [&](int part) { return partSlots_.data() + static_cast<std::size_t>(part) * layers; };

    partSlots_.assign(static_cast<std::size_t>(parts) * layers, 0);
    RunOnThreads(parts, [&](int part) {
        std::uint32_t* const counts = slotsOf(part);
        for (std::size_t i = partStart(part); i < partStart(part + 1); ++i)
            ++counts[layerOf(firstAtom(i))];
    });
    // A part's molecules of a layer follow those of the layers before and of
    // the parts before in the same layer.
    layerStart_.assign(layers + 1, 0);
    std::uint32_t placed = 0;
    for (std::size_t layer = 0; layer < layers; ++layer) {
        layerStart_[layer] = placed;
        for (int part = 0; part < parts; ++part)
            placed += std::exchange(slotsOf(part)[layer], placed);
    }
    layerStart_[layers] = placed;
    layered_.resize(count);
    RunOnThreads(parts, [&](int part) {
        std::uint32_t* const next = slotsOf(part);
        for (std::size_t i = partStart(part); i < partStart(part + 1); ++i) {
            const TAtomRecord& atom = firstAtom(i);
            layered_[next[layerOf(atom)]++] = {begin + static_cast<int>(i), atom.X, atom.Y, atom.Z};
        }
    });

    binned_.resize(count);
    xs_.resize(count + Lanes - 1);
    ys_.resize(count + Lanes - 1);
    zs_.resize(count + Lanes - 1);
    if (layerScratch_.size() < static_cast<std::size_t>(std::max(threads, 1)))
        layerScratch_.resize(static_cast<std::size_t>(std::max(threads, 1)));
    cellStart_.back() = static_cast<std::uint32_t>(count);
}

void CellList::binAllLayers(int threads)
{
    const int parts = std::max(threads, 1);
    const std::vector<int> blocks = layerBlocks(parts);
    RunOnThreads(parts, [&](int part) {
        const auto p = static_cast<std::size_t>(part);
        binLayers(blocks[p], blocks[p + 1], part);
    });
}

// Bins the molecules of layers [first, last), which lie in layered_, by cell,
// one layer at a time, in the memory of `part`: locates them, counts the
// cells' molecules, turns the counts into the cells' ends and then, filled
// from the back, into their starts, noting which molecule goes to each
// slot. Only the cells of these layers are touched. The slots are then
// written in order: with a million molecules the bins are no longer in the
// cache, and writes in order stream where writes about a layer's slots
// would wait for each line.
void CellList::binLayers(int first, int last, int part)
{
    LayerScratch& scratch = layerScratch_[static_cast<std::size_t>(part)];
    const auto layerCells = static_cast<std::size_t>(axes_[0].cells * axes_[1].cells);
    for (auto layer = static_cast<std::size_t>(first); layer < static_cast<std::size_t>(last); ++layer) {
        const std::span<std::uint32_t> cells = std::span(cellStart_).subspan(layer * layerCells, layerCells);
        const std::uint32_t start = layerStart_[layer];
        const std::span<const Binned> molecules =
            std::span(layered_).subspan(start, layerStart_[layer + 1] - start);
        std::ranges::fill(cells, 0);
        scratch.located.resize(molecules.size());
        for (std::size_t i = 0; i < molecules.size(); ++i) {
            const Place p = locate(molecules[i].atom());
            const auto cell = static_cast<std::uint32_t>(cellIndex(p.cx, p.cy, p.cz));
            scratch.located[i] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), cell};
            ++cellStart_[cell];
        }
        std::uint32_t cellEnd = start;
        for (std::uint32_t& c : cells)
            c = cellEnd += c;
        scratch.order.resize(molecules.size());
        for (auto i = static_cast<std::uint32_t>(molecules.size()); i-- > 0;)
            scratch.order[--cellStart_[scratch.located[i].cell] - start] = i;
        for (std::size_t slot = 0; slot < molecules.size(); ++slot) {
            const std::uint32_t i = scratch.order[slot];
            binned_[start + slot] = molecules[i];
            xs_[start + slot] = scratch.located[i].x;
            ys_[start + slot] = scratch.located[i].y;
            zs_[start + slot] = scratch.located[i].z;
        }
    }
}

int CellList::headOfLayers(int first, int end) const
{
    int layer = std::min(first + 2, end);
    while (layer < end && moleculesBefore(layer) - moleculesBefore(first) < Lanes - 1)
        ++layer;
    return layer;
}

std::vector<int> CellList::layerBlocks(int blocks) const
{
    const std::size_t molecules = moleculesBefore(layers());
    std::vector<int> first(static_cast<std::size_t>(blocks) + 1, layers());
    int layer = 0;
    for (int b = 0; b < blocks; ++b) {
        const std::size_t share = molecules * static_cast<std::size_t>(b) / static_cast<std::size_t>(blocks);
        while (layer < layers() && moleculesBefore(layer) < share)
            ++layer;
        first[static_cast<std::size_t>(b)] = layer;
    }
    return first;
}

} // namespace rv
