#pragma once
// Molecules binned by their place in the periodic region, in a grid of cells
// at least one reach wide: every molecule within reach of a place lies in
// the place's own cell or in one of the 26 around it.
#include "make/BondCriterion.h"
#include "qzformat/QZRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rv {

class CellList {
public:
    // A place in the region (0 to the region size along each axis, in the
    // file's unit) and its cell.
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

    // Calls visit(index, molecule, first atom, place) for every binned
    // molecule, cell by cell, so that neighbouring molecules follow each
    // other, until a visit returns false. False when a visit did. The index
    // counts the molecules in this order.
    template <class Visit>
    bool forEachMolecule(Visit&& visit) const
    {
        std::size_t i = 0;
        for (int cz = 0; cz < axes_[2].cells; ++cz) {
            for (int cy = 0; cy < axes_[1].cells; ++cy) {
                for (int cx = 0; cx < axes_[0].cells; ++cx) {
                    for (const std::size_t end = cellStart_[cellIndex(cx, cy, cz) + 1]; i < end; ++i) {
                        const Binned& b = binned_[i];
                        if (!visit(i, b.molecule, b.atom(), Place{b.x, b.y, b.z, cx, cy, cz}))
                            return false;
                    }
                }
            }
        }
        return true;
    }

    // Calls visit(molecule, first atom) for every binned molecule from
    // `firstMolecule` on that may lie within reach of `place`: the cheap
    // distance of the binned places never exceeds the reach for a pair that
    // the exact test bonds, since the reach exceeds the bond length by more
    // than every rounding involved.
    template <class Visit>
    void forEachNear(const Place& place, int firstMolecule, Visit&& visit) const
    {
        const Neighbours ny = neighbours(1, place.cy, place.y);
        const Neighbours nz = neighbours(2, place.cz, place.z);
        const RowRuns runs = rowRuns(place.cx, place.x);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b)
                scanRow(cellIndex(0, ny.cell[b], nz.cell[a]), runs, ny.place[b], nz.place[a], firstMolecule, visit);
        }
    }

    // The same for the binned molecule at `index` (of forEachMolecule) and
    // its place, but only for the molecules that follow it: those in later
    // cells of the 13 around it that come after its own in a fixed order, and
    // those after it in its own cell. Walking every molecule so meets every
    // pair once.
    template <class Visit>
    void forEachNearAfter(std::size_t index, const Place& place, Visit&& visit) const
    {
        const Neighbours ny = neighbours(1, place.cy, place.y);
        const Neighbours nz = neighbours(2, place.cz, place.z);
        const RowRuns runs = rowRuns(place.cx, place.x);
        for (int b = 0; b < 3; ++b)
            scanRow(cellIndex(0, ny.cell[b], nz.cell[2]), runs, ny.place[b], nz.place[2], 0, visit);
        scanRow(cellIndex(0, ny.cell[2], place.cz), runs, ny.place[2], place.z, 0, visit);
        // Along x: the rest of its own cell, and the next cell.
        const std::size_t row = cellIndex(0, place.cy, place.cz);
        const int next = place.cx + 1;
        if (next < axes_[0].cells) {
            scan(index + 1, cellStart_[row + static_cast<std::size_t>(next) + 1], place.x, place.y, place.z, 0, visit);
        } else {
            scan(index + 1, cellStart_[row + static_cast<std::size_t>(place.cx) + 1], place.x, place.y, place.z, 0,
                 visit);
            scan(cellStart_[row], cellStart_[row + 1], place.x - axes_[0].size, place.y, place.z, 0, visit);
        }
    }

private:
    struct Axis {
        double size = 0;
        double inverseSize = 0;
        int cells = 0;
    };

    // A binned molecule: its place, in single precision to keep the cells
    // small in memory (the reach covers the rounding), and its first atom's
    // coordinates for the pair test.
    struct Binned {
        float x, y, z;
        int molecule;
        std::int32_t X, Y, Z;

        TAtomRecord atom() const { return {0, X, Y, Z}; }
    };

    struct Pending {
        Binned entry;
        std::uint32_t cell;
    };
    Pending pending(const TAtomRecord& atom, int molecule) const;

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

    // The same three cells along x as runs of cells that lie side by side in
    // memory (cells first to last): one run, or two at the boundary.
    struct RowRuns {
        int count;
        std::array<int, 2> first, last;
        std::array<double, 2> place;
    };

    RowRuns rowRuns(int c, double place) const
    {
        const Axis& a = axes_[0];
        if (c == 0)
            return {2, {0, a.cells - 1}, {1, a.cells - 1}, {place, place + a.size}};
        if (c == a.cells - 1)
            return {2, {c - 1, 0}, {c, 0}, {place, place - a.size}};
        return {1, {c - 1, 0}, {c + 1, 0}, {place, 0}};
    }

    std::size_t cellIndex(int cx, int cy, int cz) const
    {
        return (static_cast<std::size_t>(cz) * static_cast<std::size_t>(axes_[1].cells) +
                static_cast<std::size_t>(cy)) * static_cast<std::size_t>(axes_[0].cells) +
               static_cast<std::size_t>(cx);
    }

    // Visits the binned molecules [first, last) within reach of (px, py, pz).
    template <class Visit>
    void scan(std::size_t first, std::size_t last, double px, double py, double pz, int firstMolecule,
              Visit& visit) const
    {
        for (std::size_t i = first; i < last; ++i) {
            const Binned& k = binned_[i];
            const double dx = px - k.x;
            const double dy = py - k.y;
            const double dz = pz - k.z;
            if (dx * dx + dy * dy + dz * dz <= reachSquared_ && k.molecule >= firstMolecule)
                visit(k.molecule, k.atom());
        }
    }

    // Visits the three cells around the place's along x in the row of cells
    // that starts at cell `row`.
    template <class Visit>
    void scanRow(std::size_t row, const RowRuns& runs, double py, double pz, int firstMolecule, Visit& visit) const
    {
        for (int r = 0; r < runs.count; ++r) {
            scan(cellStart_[row + static_cast<std::size_t>(runs.first[r])],
                 cellStart_[row + static_cast<std::size_t>(runs.last[r]) + 1], runs.place[r], py, pz, firstMolecule,
                 visit);
        }
    }

    // The periodic place of a coordinate (hundredths) along an axis, and its cell.
    static void placeOnAxis(const Axis& axis, std::int32_t coordinate, double& place, int& cell);

    std::array<Axis, 3> axes_;
    double reachSquared_ = 0;
    // Cell i holds binned molecules [cellStart_[i], cellStart_[i + 1]), with
    // i = (cz x cells along y + cy) x cells along x + cx.
    std::vector<std::uint32_t> cellStart_;
    std::vector<Binned> binned_;
    // While filling: the molecules sorted by layer of cells along z.
    std::vector<std::uint32_t> layerStart_;
    std::vector<Pending> layered_;
};

} // namespace rv
