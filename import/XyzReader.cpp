#include "import/XyzReader.h"

#include "common/NumberToken.h"
#include "import/FrameText.h"

#include <fmt/format.h>

#include <array>

namespace rv {
namespace {

// The key=value pairs of an extended XYZ comment; a value may be quoted.
std::vector<std::pair<std::string_view, std::string_view>> KeyValues(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t keyStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t')
            ++i;
        const std::string_view key = text.substr(keyStart, i - keyStart);
        std::string_view value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            if (i < text.size() && text[i] == '"') {
                const std::size_t end = text.find('"', i + 1);
                const std::size_t stop = end == std::string_view::npos ? text.size() : end;
                value = text.substr(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty())
            pairs.emplace_back(key, value);
    }
    return pairs;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

XyzReader::XyzReader(const std::string& path) : lines_(path) {}

void XyzReader::fail(std::string_view what) const
{
    ThrowBadFrame({lines_.path(), framesDone_ + 1, lines_.lineNumber()}, what);
}

bool XyzReader::readCountAndComment(long long& count, std::string_view& comment)
{
    std::string_view line;
    do {
        if (!lines_.next(line))
            return false;  // the clean end; blank lines may follow the last frame
    } while (line.find_first_not_of(" \t") == std::string_view::npos);
    Words words(line);
    std::string_view word, extra;
    words.next(word);
    if (words.next(extra))
        fail(fmt::format("expected the number of atoms, found '{}'.", line.substr(0, 60)));
    count = IntAt({lines_.path(), framesDone_ + 1, lines_.lineNumber()}, word);
    if (count < 0)
        fail("the number of atoms is negative.");
    if (!lines_.next(comment)) {
        endedInside_ = true;
        return false;
    }
    return true;
}

XyzReader::Comment XyzReader::parseComment(std::string_view text) const
{
    Comment c;
    const FramePlace at{lines_.path(), framesDone_ + 1, lines_.lineNumber()};
    for (const auto& [key, value] : KeyValues(text)) {
        if (EqualsIgnoringCase(key, "Lattice")) {
            std::array<double, 9> m{};
            Words words(value);
            std::string_view w;
            std::size_t n = 0;
            for (; n < m.size() && words.next(w); ++n)
                m[n] = RealAt(at, w);
            if (n != m.size() || words.next(w))
                fail("Lattice needs nine numbers.");
            if (m[1] != 0 || m[2] != 0 || m[3] != 0 || m[5] != 0 || m[6] != 0 || m[7] != 0)
                fail("the box (Lattice) is triclinic; only orthogonal boxes can be made into QZ files.");
            c.box = Box{{0, 0, 0}, {m[0], m[4], m[8]}};
        } else if (EqualsIgnoringCase(key, "Time")) {
            c.time = RealAt(at, value);
        } else if (EqualsIgnoringCase(key, "Properties")) {
            // name:type:count triples; the column of each name follows the counts before it.
            int column = 0;
            c.speciesColumn = c.positionColumn = -1;
            std::size_t start = 0;
            for (;;) {
                std::array<std::string_view, 3> field;
                for (auto& f : field) {
                    if (start > value.size()) {  // the list ended before this triple did
                        f = {};
                        continue;
                    }
                    const std::size_t colon = value.find(':', start);
                    f = value.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
                    start = colon == std::string_view::npos ? value.size() + 1 : colon + 1;
                }
                int count = 0;
                if (field[0].empty() || !WordToInt(field[2], count) || count < 1)
                    fail(fmt::format("Properties='{}' is not a list of name:type:count.", value.substr(0, 80)));
                if (field[0] == "species")
                    c.speciesColumn = column;
                else if (field[0] == "pos" && count == 3)
                    c.positionColumn = column;
                column += count;
                if (start > value.size())
                    break;
            }
            if (c.positionColumn < 0)
                fail("Properties has no pos:R:3.");
            c.columns = column;
        }
    }
    return c;
}

bool XyzReader::readFrame(Frame& frame)
{
    endedInside_ = false;
    long long count = 0;
    std::string_view commentLine;
    if (!readCountAndComment(count, commentLine))
        return false;
    const Comment c = parseComment(commentLine);
    const bool first = framesDone_ == 0;
    if (!first && count != static_cast<long long>(atoms_.size()))
        fail(ChangedAtomCount(count, atoms_.size()));
    const auto n = static_cast<std::size_t>(count);
    if (first) {
        atoms_ = {};
        atoms_.ids.resize(n);
        if (c.speciesColumn >= 0)
            atoms_.elements.resize(n);
    }
    frame.positions.resize(n);
    std::vector<std::string_view> words(static_cast<std::size_t>(c.columns));
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!lines_.next(line)) {
            endedInside_ = true;
            return false;
        }
        const FramePlace at{lines_.path(), framesDone_ + 1, lines_.lineNumber()};
        Words split(line);
        int got = 0;
        while (got < c.columns && split.next(words[static_cast<std::size_t>(got)]))
            ++got;
        if (got < c.columns)
            ThrowBadFrame(at, fmt::format("the atom line holds {} values where {} are expected.", got, c.columns));
        for (int axis = 0; axis < 3; ++axis)
            frame.positions[i][axis] = RealAt(at, words[static_cast<std::size_t>(c.positionColumn + axis)]);
        if (first) {
            atoms_.ids[i] = static_cast<int>(i) + 1;
            if (c.speciesColumn >= 0)
                atoms_.elements[i] = std::string(words[static_cast<std::size_t>(c.speciesColumn)]);
        }
    }
    frame.time = c.time;
    frame.box = c.box;
    ++framesDone_;
    return true;
}

bool XyzReader::skipFrame()
{
    endedInside_ = false;
    long long count = 0;
    std::string_view commentLine;
    if (!readCountAndComment(count, commentLine))
        return false;
    if (!lines_.skipLines(count)) {
        endedInside_ = true;
        return false;
    }
    ++framesDone_;
    return true;
}

} // namespace rv
