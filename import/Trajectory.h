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

// A frame's atom lines as the file holds them: taken from the file in
// order, and parsed apart, on whichever thread (TrajectoryReader::takeFrame).
struct AtomLines {
    // Where an atom line's values stand, as the frame's head tells: how many
    // a line holds at least, the id (-1: none, atoms in line order) and x y z.
    struct Layout {
        int count = 0;
        int id = -1;
        std::array<int, 3> position{-1, -1, -1};
        bool scaled = false;  // x y z are fractions of the box
    };

    std::string text;          // complete lines, each with its end
    long long count = 0;       // lines to parse: those in `text` (or, read from the file, the atom count)
    long long atoms = 0;       // the frame's atom count: more than `count` when the file ends inside the frame
    int frame = 0;             // from 1
    long long firstLine = 0;   // the number in the file of the first line of `text`
    Layout layout;
    bool pending = false;      // waiting for their parse; false for a frame read whole
    std::vector<int> seen;     // the parse's own: per atom, the last frame that listed it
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

    // readFrame in two steps. takeFrame reads the next frame's head into
    // `frame` and copies its atom lines into `lines` unparsed; parseFrame
    // then puts their positions into `frame`, on another thread if need
    // be, several frames at once when each has lines of its own. The first
    // frame, which gives the atom table, is read whole by takeFrame. The
    // same end rules as readFrame. A bad atom line is thrown by parseFrame,
    // or by takeFrame when the file ends inside the frame or a bad line
    // follows the atom lines: reading finds the bad atom line first.
    virtual bool takeFrame(Frame& frame, AtomLines& lines) = 0;
    virtual void parseFrame(AtomLines& lines, Frame& frame) const = 0;

    // The atoms, known once the first frame was read or skipped.
    virtual const AtomTable& atoms() const = 0;

    // Complete frames read or skipped so far.
    virtual int framesDone() const = 0;

    // True when the last read found the file ending inside a frame.
    virtual bool endedInsideFrame() const = 0;
};

} // namespace rv
