#pragma once
// GROMACS .gro: a title line (with "t=" giving the time), the atom count,
// one fixed-column line per atom (residue number and name, atom name and
// number, x y z in nm), and the box line.
#include "import/TextTrajectoryReader.h"

namespace rv {

class GroReader : public TextTrajectoryReader {
public:
    explicit GroReader(const std::string& path) : TextTrajectoryReader(path) {}

private:
    bool readHead(Frame& frame) override;
    bool readAtoms(Frame& frame, bool positions) override;
    void parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const override;
    void readPosition(const FramePlace& at, std::string_view line, long long atoms,
                      std::array<double, 3>* position) const;
    bool readTail(Frame& frame) override;

    int fieldWidth_ = 0;  // of one coordinate, found in the first atom line
};

} // namespace rv
