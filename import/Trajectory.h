#pragma once
// What every trajectory reader gives, frame by frame: the atoms (fixed by
// the first frame), their positions, the box and the step or time of each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv {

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
    // Whether the file itself puts the atoms in the same order in every
    // frame: by their ids, or because its writers keep the order (XYZ, .gro).
    // A LAMMPS dump without ids cannot tell: parallel runs list the atoms
    // in a different order every frame.
    bool orderKnown = true;

    std::size_t size() const { return ids.size(); }
};

struct Frame {
    // The step of the simulation (LAMMPS TIMESTEP), which the time of one
    // step turns into a time; read as a real, as the file may write it so.
    std::optional<double> step;
    std::optional<double> time;  // as the file gives it
    std::optional<Box> box;
    // Which axes of the box are periodic (a LAMMPS dump's boundary flags,
    // extended XYZ's pbc); every axis where the file does not say.
    std::array<bool, 3> periodic{true, true, true};
    std::vector<std::array<double, 3>> positions;  // in the reader's atom order
};

class TrajectoryReader {
public:
    virtual ~TrajectoryReader() = default;

    virtual const std::string& path() const = 0;

    // Reads the next frame into `frame`, reusing its memory. False at the end
    // of the file after a complete frame, and also when the file ends inside
    // a frame: endedInsideFrame() then tells. Throws FileError naming the file,
    // the frame and what is wrong.
    virtual bool readFrame(Frame& frame) = 0;

    // Passes over the next frame: its head still gives the step, time and
    // box of `frame`, its atom lines are passed over unparsed and the
    // positions of `frame` are left alone. The first frame's atom lines are
    // still read for the atom table, but their positions are not parsed.
    // The same end rules as readFrame.
    virtual bool skipFrame(Frame& frame) = 0;

    // The atoms, known once the first frame was read or skipped.
    virtual const AtomTable& atoms() const = 0;

    // Complete frames read or skipped so far.
    virtual int framesDone() const = 0;

    // True when the last read found the file ending inside a frame.
    virtual bool endedInsideFrame() const = 0;
};

} // namespace rv
