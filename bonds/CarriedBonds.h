#pragma once
// What a scene of a Make run inherits from the scene before it: the colours
// of the first group, which stay when no bond search runs or the bond table
// overflows, and the bond table, which stays whole when no search runs and
// whose unused records keep their atom numbers. Scenes bonded and packed on
// buffers of their own get this inheritance back, in scene order, from
// here; only the bytes that change are packed again.
#include "qzformat/PackedScene.h"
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
    CarriedBonds(QZWidth width, std::size_t firstGroupAtoms, std::size_t nBond);

    // `atoms` and `bonds` hold a scene whose bond search ended as `search`,
    // made on buffers that held some other scene before, and `packed` its
    // bytes (null for a scene that is not written): its atoms always, its
    // bonds unless the search was skipped. A skipped scene's first group
    // must hold colour 15. Gives the bytes what they would hold had the
    // scene been made on the buffers of the scene before it. Afterwards
    // bonds() is this scene's bond table, and `bonds` (and `packed->bonds`)
    // hold the previous one, free for reuse.
    void inherit(std::span<const TAtomRecord> atoms, std::vector<TBondRecord>& bonds, PackedScene* packed,
                 BondSearch search);

    std::span<const TBondRecord> bonds() const { return bonds_; }
    // The table's bytes; unpacked after a scene that is not written, until
    // the caller, who checks the table as it packs it, packs it again.
    bool bondBytesUnpacked() const { return unpacked_; }
    std::span<const std::uint8_t> bondBytes() const { return bondBytes_; }
    void setBondBytes(std::vector<std::uint8_t>& bytes);

private:
    QZWidth width_;
    std::vector<std::uint8_t> colours_;
    bool searched_ = false;  // colours_ came from a search, not from the start
    std::vector<TBondRecord> bonds_;
    std::vector<std::uint8_t> bondBytes_;
    bool unpacked_ = false;
};

} // namespace rv
