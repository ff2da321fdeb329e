#pragma once
// LAMMPS text dumps ("dump atom", "dump custom"): a head of ITEM sections
// before every frame. Positions come from x y z, xu yu zu, or the scaled
// xs ys zs / xsu ysu zsu; atoms are put in id order in every frame.
#include "import/TextTrajectoryReader.h"

#include <array>

namespace rv {

class LammpsDumpReader : public TextTrajectoryReader {
public:
    explicit LammpsDumpReader(const std::string& path) : TextTrajectoryReader(path) {}

private:
    // The columns of the ITEM: ATOMS line.
    struct Columns {
        int count = 0;
        int id = -1, type = -1, mol = -1, element = -1;
        std::array<int, 3> position{-1, -1, -1};
        bool scaled = false;
    };

    bool readHead(Frame& frame) override;
    bool readAtoms(Frame& frame, bool positions) override;
    AtomLines::Layout lineLayout() const override;
    void parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const override;

    // The words after ITEM: BOX BOUNDS: which axes are periodic, and
    // whether the box lines carry tilt factors.
    struct BoxBoundaries {
        std::array<bool, 3> periodic{true, true, true};
        bool tilted = false;
    };
    BoxBoundaries readBoundaries(std::string_view words) const;
    Columns findColumns(std::string_view atomsLine) const;
    bool nextAtomLine(std::string_view& line, long long index);
    void splitAtomLine(std::string_view line);
    std::size_t slotOf(int id, long long line);
    bool takeFirstFrameAtoms(Frame& frame, bool positions);

    Columns columns_;  // of the frame being read
    double picosecondsPerTimeUnit_ = 1;  // of the ITEM: UNITS last read
    std::vector<int> seenInFrame_;  // per atom in id order: the last frame that had it
    std::vector<std::string_view> words_;
};

} // namespace rv
