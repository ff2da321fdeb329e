#pragma once
// Molecules binned by their place in the periodic region, in a grid of cells
// at least one reach wide: every molecule within reach of a place lies in
// the place's own cell or in one of the 26 around it.
#include "make/BondPairTest.h"
#include "qzformat/QZRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rv {

class CellList {
public:
    // A molecule's first atom: its place in the region (0 to the region size
    // along each axis, in the file's unit), and its coordinates (hundredths)
    // so that the pair test needs no other memory.
    struct Entry {
        double x, y, z;
        std::int32_t X, Y, Z;
        int molecule;

        TAtomRecord atom() const { return {0, X, Y, Z}; }
    };

    // A place in the region and its cell.
    struct Place {
        double x, y, z;
        int cx, cy, cz;
    };

    // Lays out cells for finding every pair that the pair test can bond at
    // `length` (> 0) in `region` (sizes positive and finite), no more than
    // `maxCells` of them (at least 27). False when an axis has room for fewer
    // than three cells: then neighbouring cells would be the same cell.
    bool layOut(const RegionSizes& region, double length, std::size_t maxCells);

    // Bins molecules [begin, end), each represented by atoms[m x perMolecule].
    // Within a cell the molecules keep their order.
    void fill(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end);

    Place locate(const TAtomRecord& atom) const;

    int cellCount() const { return static_cast<int>(cellStart_.size()) - 1; }
    // Cell i, with i = (cz x cells along y + cy) x cells along x + cx.
    std::span<const Entry> cell(int i) const
    {
        return {entries_.data() + cellStart_[static_cast<std::size_t>(i)],
                entries_.data() + cellStart_[static_cast<std::size_t>(i) + 1]};
    }
    Place placeOf(const Entry& e, int cellIndex) const;

    // Calls visit(entry) for every molecule from `firstMolecule` on that may
    // lie within reach of `place`: the cheap distance of the binned places
    // never exceeds the reach for a pair that the exact test bonds, since the
    // reach exceeds the bond length by more than every rounding involved.
    template <class Visit>
    void forEachNear(const Place& place, int firstMolecule, Visit&& visit) const
    {
        const Neighbours nx = neighbours(0, place.cx, place.x);
        const Neighbours ny = neighbours(1, place.cy, place.y);
        const Neighbours nz = neighbours(2, place.cz, place.z);
        const int cellsX = axes_[0].cells;
        const int cellsY = axes_[1].cells;
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                const int row = (nz.cell[a] * cellsY + ny.cell[b]) * cellsX;
                const double pz = nz.place[a];
                const double py = ny.place[b];
                for (int c = 0; c < 3; ++c) {
                    const double px = nx.place[c];
                    for (const Entry& e : cell(row + nx.cell[c])) {
                        if (e.molecule < firstMolecule)
                            continue;
                        const double dx = px - e.x;
                        const double dy = py - e.y;
                        const double dz = pz - e.z;
                        if (dx * dx + dy * dy + dz * dz <= reachSquared_)
                            visit(e);
                    }
                }
            }
        }
    }

private:
    struct Axis {
        double size = 0;
        double inverseSize = 0;
        int cells = 0;
    };

    // The three cells around cell c along an axis, and the place seen from
    // each: shifted by one region size where the cell lies across the boundary.
    struct Neighbours {
        std::array<int, 3> cell;
        std::array<double, 3> place;
    };

    Neighbours neighbours(int axis, int c, double place) const
    {
        const Axis& a = axes_[static_cast<std::size_t>(axis)];
        Neighbours n{{c - 1, c, c + 1}, {place, place, place}};
        if (c == 0) {
            n.cell[0] = a.cells - 1;
            n.place[0] = place + a.size;
        }
        if (c == a.cells - 1) {
            n.cell[2] = 0;
            n.place[2] = place - a.size;
        }
        return n;
    }

    // The periodic place of a coordinate (hundredths) along an axis, and its cell.
    void placeOnAxis(const Axis& axis, std::int32_t coordinate, double& place, int& cell) const;
    int cellIndex(const Place& p) const { return (p.cz * axes_[1].cells + p.cy) * axes_[0].cells + p.cx; }
    Entry entryOf(const TAtomRecord& atom, int molecule, int& cell) const;

    std::array<Axis, 3> axes_;
    double reachSquared_ = 0;
    std::vector<std::size_t> cellStart_;  // entries of cell i: [cellStart_[i], cellStart_[i + 1])
    std::vector<Entry> entries_;
};

} // namespace rv
