#include "import/TextTrajectoryReader.h"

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
            fail(fmt::format("the frame announces {} atoms, but the {} bytes left in the file hold at most {} atom "
                             "lines.", count, left, left / leastLineBytes));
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

bool TextTrajectoryReader::nextFrame(Frame& frame, bool read)
{
    endedInside_ = false;
    atomCount_ = -1;
    frame.step.reset();
    frame.time.reset();
    frame.box.reset();
    if (!readHead(frame))
        return false;
    if (read || !atomsKnown_) {
        if (!readAtoms(frame, read))
            return false;
    } else if (!lines_.skipLines(atomCount_)) {
        endedInside_ = true;
        return false;
    }
    if (!readTail(frame))
        return false;
    atomsKnown_ = true;
    ++framesDone_;
    return true;
}

} // namespace rv
