#include "import/TextTrajectoryReader.h"

#include "common/Errors.h"

#include <fmt/format.h>

namespace rv {

void TextTrajectoryReader::fail(std::string_view what) const
{
    ThrowBadFrame(here(), what);
}

void TextTrajectoryReader::announceAtoms(long long count, std::size_t leastLineBytes)
{
    if (count < 0)
        fail("the number of atoms is negative.");
    if (atomsKnown_ && count != static_cast<long long>(atoms_.size()))
        fail(ChangedAtomCount(count, atoms_.size()));
    if (!atomsKnown_) {
        const std::uint64_t left = lines_.bytesLeft();
        if (static_cast<std::uint64_t>(count) > left / leastLineBytes)
            fail(fmt::format("the frame announces {} atom{}, but the {} byte{} left in the file hold at most {} "
                             "atom line{}.", count, count == 1 ? "" : "s", left, left == 1 ? "" : "s",
                             left / leastLineBytes, left / leastLineBytes == 1 ? "" : "s"));
    }
    atomCount_ = count;
}

bool TextTrajectoryReader::firstLineOfFrame(std::string_view& line)
{
    do {
        if (!lines_.next(line))
            return false;  // blank lines may follow the last frame
    } while (line.find_first_not_of(" \t") == std::string_view::npos);
    return true;
}

bool TextTrajectoryReader::lineInFrame(std::string_view& line)
{
    if (lines_.next(line))
        return true;
    endedInside_ = true;
    return false;
}

// The atom lines of a frame read from the file as they are parsed; the
// file ending among them leaves the frame incomplete.
class TextTrajectoryReader::FileLines : public AtomLineSource {
public:
    explicit FileLines(TextTrajectoryReader& reader) : reader_(reader) {}
    bool next(std::string_view& line) override
    {
        if (reader_.lineInFrame(line))
            return true;
        ended = true;
        return false;
    }
    bool ended = false;

private:
    TextTrajectoryReader& reader_;
};

class TextTrajectoryReader::CopiedLines : public AtomLineSource {
public:
    explicit CopiedLines(const AtomLines& lines) : text_(lines.text) {}
    bool next(std::string_view& line) override { return text_.next(line); }

private:
    TextLines text_;
};

// Reads the head of the next frame.
bool TextTrajectoryReader::startFrame(Frame& frame)
{
    endedInside_ = false;
    atomCount_ = -1;
    frame.step.reset();
    frame.time.reset();
    frame.box.reset();
    return readHead(frame);
}

// Reads what follows the atom lines, and counts the frame.
bool TextTrajectoryReader::finishFrame(Frame& frame)
{
    if (!readTail(frame))
        return false;
    atomsKnown_ = true;
    ++framesDone_;
    return true;
}

// The atom lines whose head was just read: where they are, how many, and
// where their values stand.
void TextTrajectoryReader::describeAtomLines(AtomLines& lines) const
{
    lines.atoms = atomCount_;
    lines.count = atomCount_;
    lines.frame = framesDone_ + 1;
    lines.firstLine = lines_.lineNumber() + 1;
    lines.layout = lineLayout();
}

// Parses the atom lines as it reads them: no copy, where nothing else
// wants the reader meanwhile.
bool TextTrajectoryReader::readFrame(Frame& frame)
{
    if (!startFrame(frame))
        return false;
    if (!atomsKnown_) {
        if (!readAtoms(frame, true))
            return false;
    } else {
        describeAtomLines(ownLines_);
        frame.positions.resize(static_cast<std::size_t>(atomCount_));
        FileLines source(*this);
        parseAtomLines(source, ownLines_, frame);
        if (source.ended)
            return false;
    }
    return finishFrame(frame);
}

bool TextTrajectoryReader::skipFrame(Frame& frame)
{
    if (!startFrame(frame))
        return false;
    if (!atomsKnown_) {
        if (!readAtoms(frame, false))
            return false;
    } else if (!lines_.skipLines(atomCount_)) {
        endedInside_ = true;
        return false;
    }
    return finishFrame(frame);
}

bool TextTrajectoryReader::takeFrame(Frame& frame, AtomLines& lines)
{
    lines.pending = false;
    if (!startFrame(frame))
        return false;
    if (!atomsKnown_)  // the atom table comes from the first frame's lines
        return readAtoms(frame, true) && finishFrame(frame);
    describeAtomLines(lines);
    lines.text.clear();
    lines.pending = true;
    const bool whole = lines_.copyLines(atomCount_, lines.text);
    lines.count = lines_.lineNumber() - lines.firstLine + 1;
    // A bad atom line comes before the end of the file inside the frame,
    // and before a bad line after the atom lines, as reading line by line
    // finds them.
    try {
        if (whole && finishFrame(frame))
            return true;
    } catch (const FileError&) {
        parseFrame(lines, frame);
        throw;
    }
    endedInside_ = true;
    parseFrame(lines, frame);
    return false;
}

void TextTrajectoryReader::parseFrame(AtomLines& lines, Frame& frame) const
{
    if (!lines.pending)
        return;
    lines.pending = false;
    frame.positions.resize(static_cast<std::size_t>(lines.atoms));
    CopiedLines source(lines);
    parseAtomLines(source, lines, frame);
}

} // namespace rv
