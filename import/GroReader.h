#pragma once
// GROMACS .gro: a title line (with "t=" giving the time), the atom count,
// one fixed-column line per atom (residue number and name, atom name and
// number, x y z in nm), and the box line.
#include "import/LineReader.h"
#include "import/Trajectory.h"

namespace rv {

class GroReader : public TrajectoryReader {
public:
    explicit GroReader(const std::string& path);

    TrajectoryFormat format() const override { return TrajectoryFormat::Gro; }
    const std::string& path() const override { return lines_.path(); }
    bool readFrame(Frame& frame) override;
    bool skipFrame() override;
    const AtomTable& atoms() const override { return atoms_; }
    int framesDone() const override { return framesDone_; }
    bool endedInsideFrame() const override { return endedInside_; }

private:
    bool readTitleAndCount(std::optional<double>& time, long long& count);
    bool nextLine(std::string_view& line);
    Box readBox(std::string_view line) const;
    [[noreturn]] void fail(std::string_view what) const;

    LineReader lines_;
    AtomTable atoms_;
    int fieldWidth_ = 0;  // of one coordinate, found in the first atom line
    int framesDone_ = 0;
    bool endedInside_ = false;
};

} // namespace rv
