#pragma once
// What every trajectory reader gives, frame by frame: the atoms (fixed by
// the first frame), their positions, the box and the time of each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv {

enum class TrajectoryFormat { LammpsDump, Xyz, Gro };

// "lammps", "xyz", "gro".
std::string FormatName(TrajectoryFormat format);

// An orthogonal box: lo and hi on x, y, z.
struct Box {
    std::array<double, 3> lo{};
    std::array<double, 3> hi{};

    bool operator==(const Box&) const = default;
};

// What the first frame tells about the atoms, in the reader's atom order.
// A column the format does not have stays empty.
struct AtomTable {
    std::vector<int> ids;                // from 1; the line number where the file has none
    std::vector<int> types;              // LAMMPS type
    std::vector<std::string> elements;   // LAMMPS element, XYZ species
    std::vector<int> molecules;          // LAMMPS mol, GRO residue number
    std::vector<std::string> resnames;   // GRO residue name

    std::size_t size() const { return ids.size(); }
};

struct Frame {
    std::optional<double> time;            // as the file gives it, before any time step
    std::optional<Box> box;
    std::vector<std::array<double, 3>> positions;  // in the reader's atom order
};

class TrajectoryReader {
public:
    virtual ~TrajectoryReader() = default;

    virtual TrajectoryFormat format() const = 0;
    virtual const std::string& path() const = 0;

    // Reads the next frame into `frame`, reusing its memory. False at the end
    // of the file after a complete frame, and also when the file ends inside
    // a frame: endedInsideFrame() then tells. Throws FileError naming the file,
    // the frame and what is wrong.
    virtual bool readFrame(Frame& frame) = 0;

    // Skips the next frame, reading only its head (counts, box kind) and
    // passing over its atom lines unseen; the same end rules as readFrame.
    virtual bool skipFrame() = 0;

    // The atoms, known once the first frame was read or skipped.
    virtual const AtomTable& atoms() const = 0;

    // Complete frames read or skipped so far.
    virtual int framesDone() const = 0;

    // True when the last read found the file ending inside a frame.
    virtual bool endedInsideFrame() const = 0;
};

} // namespace rv
