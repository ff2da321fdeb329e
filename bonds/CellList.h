#pragma once
// Molecules binned by their place in the region, in a grid of cells at
// least one reach wide: every molecule within reach of a place lies in the
// place's own cell or in one of the 26 around it. Along a periodic axis the
// cells at the two ends are neighbours; along an open axis they are not,
// and a molecule outside the region is binned at its nearest wall. A
// periodic axis too short for three cells (a 2-D run's) has one cell, its
// own only neighbour, and every place on it is 0: the cheap distance leaves
// that axis out, as a difference along it may be a period off its nearest
// image, and the pair test then takes the nearest image.
#include "bonds/BondCriterion.h"
#include "qzformat/QZRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace rv {

class CellList {
public:
    // A place in the region (0 to the region size along each axis, in the
    // file's unit; along an open axis from the region's low end) and its cell.
    struct Place {
        double x, y, z;
        int cx, cy, cz;
    };

    // Lays out cells for finding every pair that the pair test can bond at
    // `length` (> 0) in `region` (sizes finite, positive along periodic
    // axes, at least 0 along open ones), no more than `maxCells` of them (at
    // least 27). False when the length is not finite: every pair would be
    // within reach.
    bool layOut(const RegionSizes& region, double length, std::size_t maxCells);

    // Bins molecules [begin, end), each represented by atoms[m x perMolecule],
    // on `threads` threads. Within a cell the molecules keep their order.
    void fill(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end, int threads = 1);

    // fill() in steps: sortByLayer() sorts the molecules by layer of cells
    // on `threads` threads; binLayers() then bins layers [first, last) by
    // cell in the memory of `part` (below `threads`), so that parts may bin
    // other layers side by side, and binAllLayers() bins them all. A cell's
    // molecules end where the next cell's begin, so until all are binned a
    // walk from a layer, which reads the cells of that layer and the next,
    // needs the two layers that follow it binned too (where the axis wraps,
    // the last layer is followed by the first).
    void sortByLayer(std::span<const TAtomRecord> atoms, std::size_t perMolecule, int begin, int end,
                     int threads = 1);
    void binLayers(int first, int last, int part);
    void binAllLayers(int threads);
    // The end of the first layers of [first, end) that a part bins before
    // any part walks: two layers, and more until they hold the few places
    // past its last molecule that a walk of the layers before `first` reads
    // in its masked lanes, so that no part reads places another part is
    // binning.
    int headOfLayers(int first, int end) const;

    Place locate(const TAtomRecord& atom) const;

    // Layers of cells along z.
    int layers() const { return axes_[2].cells; }
    // The binned molecules in the layers before `layer`.
    std::size_t moleculesBefore(int layer) const { return layerStart_[static_cast<std::size_t>(layer)]; }
    // The first layer of each of `blocks` blocks of layers that hold about
    // as many binned molecules, and the end of the last.
    std::vector<int> layerBlocks(int blocks) const;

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
        for (int a = nz.first; a < nz.end; ++a) {
            for (int b = ny.first; b < ny.end; ++b)
                scanRow(cellIndex(0, ny.cell[b], nz.cell[a]), runs, ny.place[b], nz.place[a], firstMolecule, visit);
        }
    }

    // Two binned molecules that may lie within reach, by their places in
    // the binned order.
    struct NearPair {
        std::uint32_t first, second;
    };

    // The pairs a walk finds, written without a branch for each pair tried:
    // a try writes its pair in the next free slot and keeps it only when it
    // is within reach. Where most tries fail, a branch on each would be
    // mispredicted often.
    class NearPairs {
    public:
        std::span<const NearPair> pairs() const { return {slots_.data(), count_}; }
        std::size_t size() const { return count_; }
        void clear() { count_ = 0; }
        // Slots for `tries` more pairs; keep(n) then keeps the first n of them.
        NearPair* room(std::size_t tries)
        {
            if (count_ + tries > slots_.size())
                slots_.resize(std::max(2 * slots_.size(), count_ + tries));
            return slots_.data() + count_;
        }
        void keep(std::size_t n) { count_ += n; }

    private:
        std::vector<NearPair> slots_;
        std::size_t count_ = 0;
    };

    // A binned molecule by its place in the binned order.
    int molecule(std::size_t i) const { return binned_[i].molecule; }
    TAtomRecord atom(std::size_t i) const { return binned_[i].atom(); }

    // Adds to `near` every pair of binned molecules that may lie within
    // reach, once, where the first lies in layers [firstLayer, endLayer) and
    // the second in its cell after it or in a later one of the 13 cells
    // around it in a fixed order: walking all layers meets every pair once.
    // After the molecules of each cell it stops when more() returns false
    // (more() may take the pairs out of `near`); false when it did.
    template <class More>
    bool findPairsAfter(int firstLayer, int endLayer, NearPairs& near, More&& more) const
    {
        const Axis& ax = axes_[0];
        const auto reachSquared = static_cast<float>(reachSquared_);
        for (int cz = firstLayer; cz < endLayer; ++cz) {
            const Neighbours nz = neighbours(2, cz, 0);
            for (int cy = 0; cy < axes_[1].cells; ++cy) {
                const Neighbours ny = neighbours(1, cy, 0);
                const std::size_t row = cellIndex(0, cy, cz);
                for (int cx = 0; cx < ax.cells; ++cx) {
                    const std::size_t cell = row + static_cast<std::size_t>(cx);
                    const std::size_t end = cellStart_[cell + 1];
                    if (cellStart_[cell] == end)
                        continue;
                    const CellRuns<8> later = laterCells(cx, ny, nz);
                    // Along x: the rest of its own cell and the next cell,
                    // which lie side by side unless the next is across the
                    // boundary, or there is none beyond an open end.
                    const bool lastInRow = cx + 1 == ax.cells;
                    const bool wraps = lastInRow && ax.wraps;
                    const std::size_t nextEnd = lastInRow ? end : cellStart_[cell + 2];
                    const std::size_t rowStart = cellStart_[row], rowFirstEnd = cellStart_[row + 1];
                    // Room for the later cells' pairs and for the two runs along x.
                    const std::size_t tries = later.tries() + nextEnd - cellStart_[cell] +
                                              (wraps ? rowFirstEnd - rowStart : 0) + 2 * (Lanes - 1);
                    for (std::size_t i = cellStart_[cell]; i < end; ++i) {
                        const float x = xs_[i], y = ys_[i], z = zs_[i];
                        NearPair* const slots = near.room(tries);
                        NearPair* next = findPairs(i, i + 1, nextEnd, x, y, z, reachSquared, slots);
                        if (wraps)
                            next = findPairs(i, rowStart, rowFirstEnd, x - static_cast<float>(ax.size), y, z,
                                             reachSquared, next);
                        for (const CellRun& run : later.all())
                            next = findPairs(i, run.first, run.last, x + run.x, y + run.y, z + run.z, reachSquared,
                                             next);
                        near.keep(static_cast<std::size_t>(next - slots));
                    }
                    if (!more())
                        return false;
                }
            }
        }
        return true;
    }

    // Adds to `near` every pair of a molecule binned here in layers
    // [firstLayer, endLayer) and one of `partners` that may lie within reach,
    // the first of each pair binned here, the second in `partners`, whose
    // cells must be laid out as these. The walk goes cell by cell, each
    // cell's molecules against the 27 cells around it, and stops after a
    // cell when more() returns false (more() may take the pairs out of
    // `near`); false when it did.
    template <class More>
    bool findPairsWith(const CellList& partners, int firstLayer, int endLayer, NearPairs& near, More&& more) const
    {
        const auto reachSquared = static_cast<float>(reachSquared_);
        for (int cz = firstLayer; cz < endLayer; ++cz) {
            const Neighbours nz = neighbours(2, cz, 0);
            for (int cy = 0; cy < axes_[1].cells; ++cy) {
                const Neighbours ny = neighbours(1, cy, 0);
                for (int cx = 0; cx < axes_[0].cells; ++cx) {
                    const std::size_t cell = cellIndex(cx, cy, cz);
                    const std::size_t end = cellStart_[cell + 1];
                    if (cellStart_[cell] == end)
                        continue;
                    const CellRuns<18> around = partners.aroundCells(cx, ny, nz);
                    const std::size_t tries = around.tries();
                    for (std::size_t i = cellStart_[cell]; i < end; ++i) {
                        const float x = xs_[i], y = ys_[i], z = zs_[i];
                        NearPair* const slots = near.room(tries);
                        NearPair* next = slots;
                        for (const CellRun& run : around.all())
                            next = partners.findPairs(i, run.first, run.last, x + run.x, y + run.y, z + run.z,
                                                      reachSquared, next);
                        near.keep(static_cast<std::size_t>(next - slots));
                    }
                    if (!more())
                        return false;
                }
            }
        }
        return true;
    }

private:
    struct Axis {
        double size = 0;
        double inverseSize = 0;  // 0 for an open axis of size 0
        int cells = 0;
        bool periodic = true;
        // The cells at the two ends are neighbours: a periodic axis of three
        // cells or more. A periodic axis of one cell does not wrap.
        bool wraps = true;
        double low = 0;  // where an open axis starts
    };

    // A binned molecule and its first atom's coordinates, for the pair test.
    struct Binned {
        int molecule;
        std::int32_t X, Y, Z;

        TAtomRecord atom() const { return {0, X, Y, Z}; }
    };

    // A part's memory for binning one layer: the places and cells of the
    // layer's molecules, and the molecule that goes to each slot.
    struct LayerScratch {
        struct Located {
            float x, y, z;
            std::uint32_t cell;
        };
        std::vector<Located> located;
        std::vector<std::uint32_t> order;
    };
    int layerOf(const TAtomRecord& atom) const;

    // The three cells around cell c along an axis, and the place seen from
    // each: shifted by one region size where the cell lies across the
    // boundary. Cells [first, end) of them are there: along an axis that
    // does not wrap none lies beyond an end.
    struct Neighbours {
        std::array<int, 3> cell;
        std::array<double, 3> place;
        int first = 0, end = 3;
    };

    Neighbours neighbours(int axis, int c, double place) const
    {
        const Axis& a = axes_[static_cast<std::size_t>(axis)];
        Neighbours n{{c - 1, c, c + 1}, {place, place, place}};
        if (c == 0) {
            n.cell[0] = a.cells - 1;
            n.place[0] = place + a.size;
            n.first = a.wraps ? 0 : 1;
        }
        if (c == a.cells - 1) {
            n.cell[2] = 0;
            n.place[2] = place - a.size;
            n.end = a.wraps ? 3 : 2;
        }
        return n;
    }

    // The same three cells along x as runs of cells that lie side by side in
    // memory (cells first to last): one run, or two where the axis wraps.
    struct RowRuns {
        int count;
        std::array<int, 2> first, last;
        std::array<double, 2> place;
    };

    RowRuns rowRuns(int c, double place) const
    {
        const Axis& a = axes_[0];
        if (a.wraps && c == 0)
            return {2, {0, a.cells - 1}, {1, a.cells - 1}, {place, place + a.size}};
        if (a.wraps && c == a.cells - 1)
            return {2, {c - 1, 0}, {c, 0}, {place, place - a.size}};
        return {1, {std::max(c - 1, 0), 0}, {std::min(c + 1, a.cells - 1), 0}, {place, 0}};
    }

    // Binned molecules [first, last) and the shift of a place that brings it
    // beside them across the region's boundaries.
    struct CellRun {
        std::size_t first, last;
        float x, y, z;
    };

    // Runs of cells to pair a cell's molecules with, at most N of them.
    template <std::size_t N>
    struct CellRuns {
        std::array<CellRun, N> runs;
        std::size_t count = 0;

        std::span<const CellRun> all() const { return {runs.data(), count}; }
        // Pairs to make room for: each run may take a step of lanes more
        // than it holds.
        std::size_t tries() const
        {
            std::size_t n = count * (Lanes - 1);
            for (const CellRun& run : all())
                n += run.last - run.first;
            return n;
        }
    };

    // Adds to `runs` the cells `x` (around a cell along x) of the row of
    // cells cy in layer cz, whose places are seen shifted by (x's, y, z).
    template <std::size_t N>
    void addRow(CellRuns<N>& runs, const RowRuns& x, int cy, int cz, double y, double z) const
    {
        const std::size_t row = cellIndex(0, cy, cz);
        for (int r = 0; r < x.count; ++r) {
            runs.runs[runs.count++] = {cellStart_[row + static_cast<std::size_t>(x.first[r])],
                                       cellStart_[row + static_cast<std::size_t>(x.last[r]) + 1],
                                       static_cast<float>(x.place[r]), static_cast<float>(y), static_cast<float>(z)};
        }
    }

    // The 12 cells around a cell that come after it, other than the next one
    // along x: the 9 of the next layer along z and the 3 of the next row
    // along y, as runs of cells side by side (fewer at an open end).
    // `ny` and `nz` are neighbours() of the cell's row and layer for the place 0.
    CellRuns<8> laterCells(int cx, const Neighbours& ny, const Neighbours& nz) const
    {
        CellRuns<8> later;
        const RowRuns x = rowRuns(cx, 0);
        if (nz.end == 3) {
            for (int b = ny.first; b < ny.end; ++b)
                addRow(later, x, ny.cell[b], nz.cell[2], ny.place[b], nz.place[2]);
        }
        if (ny.end == 3)
            addRow(later, x, ny.cell[2], nz.cell[1], ny.place[2], 0);
        return later;
    }

    // The cell and the 26 around it, as runs of cells side by side: two
    // runs a row at most (fewer at an open end).
    // `ny` and `nz` are neighbours() of the cell's row and layer for the place 0.
    CellRuns<18> aroundCells(int cx, const Neighbours& ny, const Neighbours& nz) const
    {
        CellRuns<18> around;
        const RowRuns x = rowRuns(cx, 0);
        for (int a = nz.first; a < nz.end; ++a) {
            for (int b = ny.first; b < ny.end; ++b)
                addRow(around, x, ny.cell[b], nz.cell[a], ny.place[b], nz.place[a]);
        }
        return around;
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
        // Local copies: the visits write to memory, which the compiler
        // cannot tell apart from these members.
        const double reachSquared = reachSquared_;
        const Binned* const binned = binned_.data();
        const float *const xs = xs_.data(), *const ys = ys_.data(), *const zs = zs_.data();
        for (std::size_t i = first; i < last; ++i) {
            const Binned& k = binned[i];
            const double dx = px - xs[i];
            const double dy = py - ys[i];
            const double dz = pz - zs[i];
            if (dx * dx + dy * dy + dz * dz <= reachSquared && k.molecule >= firstMolecule)
                visit(k.molecule, k.atom());
        }
    }

    // Four places at once, in single precision, as the places are kept.
    static constexpr std::size_t Lanes = 4;
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));

    static Floats fourPlaces(const std::vector<float>& places, std::size_t i)
    {
        Floats four;
        std::memcpy(&four, places.data() + i, sizeof four);
        return four;
    }

    // Writes from `slots` on the pairs of molecule `self` at (px, py, pz)
    // (binned here, or in the list whose walk asks) with the binned
    // molecules of [first, last) within reach of it, and gives
    // the slot after them; it may write Lanes - 1 slots beyond them. The
    // distances are measured four at a time, the lanes past the end masked
    // off: most runs take one step, so that the loop seldom ends where the
    // processor did not expect it. The reach covers the single precision.
    NearPair* findPairs(std::size_t self, std::size_t first, std::size_t last, float px, float py, float pz,
                        float reachSquared, NearPair* slots) const
    {
        for (std::size_t i = first; i < last; i += Lanes) {
            const Floats dx = px - fourPlaces(xs_, i);
            const Floats dy = py - fourPlaces(ys_, i);
            const Floats dz = pz - fourPlaces(zs_, i);
            const Ints within = dx * dx + dy * dy + dz * dz <= reachSquared;  // -1 or 0 a lane
            const unsigned inRun = (1u << std::min(last - i, Lanes)) - 1;
            const unsigned near = static_cast<unsigned>((within[0] & 1) | (within[1] & 2) | (within[2] & 4) |
                                                        (within[3] & 8)) & inRun;
            for (std::size_t q = 0; q < Lanes; ++q) {
                *slots = {static_cast<std::uint32_t>(self), static_cast<std::uint32_t>(i + q)};
                slots += (near >> q) & 1;
            }
        }
        return slots;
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

    // The place of a coordinate (hundredths) along an axis, and its cell:
    // within a period along a periodic axis, and along an open axis from its
    // low end, held between the walls.
    static void placeOnAxis(const Axis& axis, std::int32_t coordinate, double& place, int& cell);

    std::array<Axis, 3> axes_;
    double reachSquared_ = 0;
    // Cell i holds binned molecules [cellStart_[i], cellStart_[i + 1]), with
    // i = (cz x cells along y + cy) x cells along x + cx.
    std::vector<std::uint32_t> cellStart_;
    std::vector<Binned> binned_;
    // The binned molecules' places, in single precision to keep the cells
    // small in memory (the reach covers the rounding), with Lanes - 1 more
    // so that four places can be read from any binned molecule on.
    std::vector<float> xs_, ys_, zs_;
    // Layer l holds binned molecules [layerStart_[l], layerStart_[l + 1]).
    std::vector<std::uint32_t> layerStart_;
    // While filling: the molecules sorted by layer of cells along z, each
    // part's next slot in each layer, and each part's memory for binning
    // one layer.
    std::vector<Binned> layered_;
    std::vector<std::uint32_t> partSlots_;
    std::vector<LayerScratch> layerScratch_;
};

} // namespace rv
