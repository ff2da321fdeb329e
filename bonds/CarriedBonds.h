#pragma once
// What a scene of a Make run inherits from the scene before it: the colours
// of the first group, which stay when no bond search runs or the bond table
// overflows, and the bond table, which stays whole when no search runs and
// whose unused records keep their atom numbers. Scenes bonded on buffers of
// their own get this inheritance back, in scene order, from here.
#include "qzformat/QZRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rv {

// How the bond search of one scene went.
enum class BondSearch { Skipped, Complete, Overflowed };

class CarriedBonds {
public:
    // Before the first scene: first-group molecules without bonds (colour
    // 15) and every record unused with atom numbers 0.
    CarriedBonds(std::size_t firstGroupAtoms, std::size_t nBond);

    // `atoms` and `bonds` hold a scene whose bond search ended as `search`,
    // made on buffers that held some other scene before. Gives them what
    // they would hold had the scene been made on the buffers of the scene
    // before it. Afterwards bonds() is this scene's bond table, and `bonds`
    // holds the previous one, free for reuse.
    void inherit(std::span<TAtomRecord> atoms, std::vector<TBondRecord>& bonds, BondSearch search);

    std::span<const TBondRecord> bonds() const { return bonds_; }

private:
    std::vector<std::uint8_t> colours_;
    std::vector<TBondRecord> bonds_;
};

} // namespace rv
