#pragma once
// XYZ and extended XYZ: an atom count line, a comment line, one line per atom.
// The extended comment line gives Lattice="...", Properties=... (where the
// species and the positions stand) and Time=; a plain XYZ has no box.
#include "import/LineReader.h"
#include "import/Trajectory.h"

namespace rv {

class XyzReader : public TrajectoryReader {
public:
    explicit XyzReader(const std::string& path);

    TrajectoryFormat format() const override { return TrajectoryFormat::Xyz; }
    const std::string& path() const override { return lines_.path(); }
    bool readFrame(Frame& frame) override;
    bool skipFrame() override;
    const AtomTable& atoms() const override { return atoms_; }
    int framesDone() const override { return framesDone_; }
    bool endedInsideFrame() const override { return endedInside_; }

private:
    // What the comment line says.
    struct Comment {
        std::optional<Box> box;
        std::optional<double> time;
        int speciesColumn = 0;
        int positionColumn = 1;
        int columns = 4;
    };

    bool readCountAndComment(long long& count, std::string_view& comment);
    Comment parseComment(std::string_view comment) const;
    [[noreturn]] void fail(std::string_view what) const;

    LineReader lines_;
    AtomTable atoms_;
    int framesDone_ = 0;
    bool endedInside_ = false;
};

} // namespace rv
