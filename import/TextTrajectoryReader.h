#pragma once
// What the text trajectory readers share: the line reader, the atom table,
// the frame count, the end of the file inside a frame, messages that name
// the file, the frame and the line, and the outline of reading or passing
// over a frame. A format writes only how to read a frame's head, the atom
// lines of the first frame (which give the atom table), how to parse the
// atom lines of a later frame, taken whole from the file beforehand (and,
// for .gro, how to read the box line after them).
#include "import/FrameText.h"
#include "import/LineReader.h"
#include "import/Trajectory.h"

namespace rv {

class TextTrajectoryReader : public TrajectoryReader {
public:
    const std::string& path() const final { return lines_.path(); }
    bool readFrame(Frame& frame) final;
    bool skipFrame(Frame& frame) final;
    bool takeFrame(Frame& frame, AtomLines& lines) final;
    void parseFrame(AtomLines& lines, Frame& frame) const final;
    const AtomTable& atoms() const final { return atoms_; }
    int framesDone() const final { return framesDone_; }
    bool endedInsideFrame() const final { return endedInside_; }

protected:
    explicit TextTrajectoryReader(const std::string& path) : lines_(path) {}

    // Reads the head of the next frame, up to its atom lines, puts what it
    // gives (step, time, box) into `frame` and announces the atom count.
    // False at the end of the file: a clean end before the frame began, or
    // the file ending inside the head (lineInFrame marks that).
    virtual bool readHead(Frame& frame) = 0;

    // Reads the first frame's atomCount() atom lines: the atom table, and
    // their positions into `frame` when `positions`. False when the file
    // ends first (lineInFrame marks that).
    virtual bool readAtoms(Frame& frame, bool positions) = 0;

    // Where the values of the atom lines of the frame whose head was just
    // read stand.
    virtual AtomLines::Layout lineLayout() const { return {}; }

    // The atom lines of a frame after the first, one by one: read from the
    // file as they are parsed (readFrame), or from a copy taken beforehand
    // (takeFrame, then parseFrame).
    class AtomLineSource {
    public:
        virtual ~AtomLineSource() = default;
        // The next line; false when none is left.
        virtual bool next(std::string_view& line) = 0;
    };

    // Parses up to lines.count atom lines of a later frame from `source`
    // into frame.positions, sized for lines.atoms; from a copy on any
    // thread, so it reads nothing the taking of the next frame changes. A
    // bad line is thrown by ThrowBadFrame at its placeOf.
    virtual void parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const = 0;

    // Lines of the frame after its atom lines; none by default.
    virtual bool readTail(Frame&) { return true; }

    // The head's atom count: refused when negative, when it differs from the
    // first frame's, and in the first frame when the rest of the file is too
    // short for that many lines of at least `leastLineBytes` bytes (line end
    // included), before any memory is sized by it.
    void announceAtoms(long long count, std::size_t leastLineBytes);
    long long atomCount() const { return atomCount_; }
    bool atomsKnown() const { return atomsKnown_; }

    // The next line that is not blank, where a frame may begin; false at the
    // end of the file (a clean end).
    bool firstLineOfFrame(std::string_view& line);
    // The next line of a frame already begun; false at the end of the file,
    // which leaves the frame incomplete.
    bool lineInFrame(std::string_view& line);

    FramePlace here() const { return {lines_.path(), framesDone_ + 1, lines_.lineNumber()}; }
    [[noreturn]] void fail(std::string_view what) const;
    // Where atom line `index` (from 0; -1 the line before them) of `lines` is.
    FramePlace placeOf(const AtomLines& lines, long long index) const
    {
        return {lines_.path(), lines.frame, lines.firstLine + index};
    }

    AtomTable atoms_;  // filled by the format from the first frame

private:
    class FileLines;
    class CopiedLines;

    bool startFrame(Frame& frame);
    void describeAtomLines(AtomLines& lines) const;
    bool finishFrame(Frame& frame);

    LineReader lines_;
    AtomLines ownLines_;  // of readFrame
    long long atomCount_ = 0;
    bool atomsKnown_ = false;
    int framesDone_ = 0;
    bool endedInside_ = false;
};

} // namespace rv
