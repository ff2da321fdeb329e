#pragma once
// XYZ and extended XYZ: an atom count line, a comment line, one line per atom.
// The extended comment line gives Lattice="...", pbc="T T F" (which axes
// are periodic; without it, all), Properties=... (where the species and the
// positions stand) and Time=; a plain XYZ has no box.
#include "import/TextTrajectoryReader.h"

#include <array>

namespace rv {

class XyzReader : public TextTrajectoryReader {
public:
    explicit XyzReader(const std::string& path) : TextTrajectoryReader(path) {}

private:
    // Where the values of an atom line stand.
    struct Columns {
        int species = 0;
        int position = 1;
        int count = 4;
    };

    bool readHead(Frame& frame) override;
    bool readAtoms(Frame& frame, bool positions) override;
    AtomLines::Layout lineLayout() const override;
    void parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const override;
    void parseComment(std::string_view comment, Frame& frame);
    std::array<bool, 3> parsePbc(std::string_view value) const;
    Columns parseProperties(std::string_view properties) const;

    Columns columns_;  // of the frame being read
};

} // namespace rv
