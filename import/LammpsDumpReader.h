#pragma once
// LAMMPS text dumps ("dump atom", "dump custom"): a head of ITEM sections
// before every frame. Positions come from x y z, xu yu zu, or the scaled
// xs ys zs / xsu ysu zsu; atoms are put in id order in every frame.
#include "import/FrameText.h"
#include "import/LineReader.h"
#include "import/Trajectory.h"

#include <array>

namespace rv {

class LammpsDumpReader : public TrajectoryReader {
public:
    explicit LammpsDumpReader(const std::string& path);

    TrajectoryFormat format() const override { return TrajectoryFormat::LammpsDump; }
    const std::string& path() const override { return lines_.path(); }
    bool readFrame(Frame& frame) override;
    bool skipFrame() override;
    const AtomTable& atoms() const override { return atoms_; }
    int framesDone() const override { return framesDone_; }
    bool endedInsideFrame() const override { return endedInside_; }

private:
    // The columns of the ITEM: ATOMS line.
    struct Columns {
        int count = 0;
        int id = -1, type = -1, mol = -1, element = -1;
        std::array<int, 3> position{-1, -1, -1};
        bool scaled = false;
    };
    // The ITEM sections before the atom lines.
    struct Head {
        double timestep = 0;
        long long atomCount = -1;
        Box box;
        bool hasBox = false;
        Columns columns;
    };

    FramePlace here() const;
    bool nextLineInFrame(std::string_view& line);
    bool readHead(Head& head);
    Columns findColumns(std::string_view atomsLine) const;
    void splitAtomLine(std::string_view line, const Columns& columns);
    void parseAtomLine(std::string_view line, const Columns& columns, int& id, std::array<double, 3>& position) const;
    void takeFirstFrameAtoms(const Head& head, Frame& frame);
    bool nextAtomLine(std::string_view& line, long long atomCount, long long index);
    [[noreturn]] void fail(std::string_view what) const;

    LineReader lines_;
    AtomTable atoms_;
    std::vector<int> slotOfLine_;     // frame 1: the id-ordered slot of each atom line
    std::vector<int> sortedIds_;
    std::vector<int> seenInFrame_;    // per slot: the last frame that had it
    std::vector<std::string_view> words_;
    int framesDone_ = 0;
    bool endedInside_ = false;
};

} // namespace rv
