#include "import/LammpsDumpReader.h"

#include "import/FrameText.h"
#include "posfile/PosTextReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace rv {
namespace {

constexpr std::string_view ItemPrefix = "ITEM:";

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsBlankLine(std::string_view line)
{
    return Trimmed(line).empty();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

const char* WordEnd(const char* p, const char* end)
{
    while (p < end && !IsBlank(*p))
        ++p;
    return p;
}

} // namespace

LammpsDumpReader::LammpsDumpReader(const std::string& path) : lines_(path) {}

void LammpsDumpReader::fail(std::string_view what) const
{
    ThrowBadFrame({lines_.path(), framesDone_ + 1, lines_.lineNumber()}, what);
}

FramePlace LammpsDumpReader::here() const
{
    return {lines_.path(), framesDone_ + 1, lines_.lineNumber()};
}

// The next line of a frame already begun; at the end of the file the frame
// is incomplete.
bool LammpsDumpReader::nextLineInFrame(std::string_view& line)
{
    if (lines_.next(line))
        return true;
    endedInside_ = true;
    return false;
}

// Reads the ITEM sections up to and including ITEM: ATOMS. False at a clean
// end of the file, and when the file ends inside them (endedInside_).
bool LammpsDumpReader::readHead(Head& head)
{
    std::string_view line;
    do {
        if (!lines_.next(line))
            return false;
    } while (IsBlankLine(line));
    for (;;) {
        if (!StartsWith(line, ItemPrefix))
            fail(fmt::format("expected an ITEM: line, found '{}'.", line.substr(0, 60)));
        const std::string_view item = Trimmed(line.substr(ItemPrefix.size()));
        std::string_view value;
        if (item == "TIMESTEP") {
            if (!nextLineInFrame(value))
                return false;
            head.timestep = RealAt(here(), Trimmed(value));
        } else if (item == "NUMBER OF ATOMS") {
            if (!nextLineInFrame(value))
                return false;
            head.atomCount = IntAt(here(), Trimmed(value));
            if (head.atomCount < 0)
                fail("the number of atoms is negative.");
        } else if (StartsWith(item, "BOX BOUNDS")) {
            Words flags(item.substr(10));
            std::string_view flag;
            while (flags.next(flag)) {
                if (flag == "xy" || flag == "xz" || flag == "yz" || flag == "abc" || flag == "origin")
                    fail("the box is triclinic; only orthogonal boxes can be made into QZ files.");
            }
            for (int axis = 0; axis < 3; ++axis) {
                if (!nextLineInFrame(value))
                    return false;
                Words bounds(value);
                std::string_view lo, hi, extra;
                if (!bounds.next(lo) || !bounds.next(hi))
                    fail("a box line needs two numbers, lo and hi.");
                if (bounds.next(extra))
                    fail("the box is triclinic; only orthogonal boxes can be made into QZ files.");
                head.box.lo[axis] = RealAt(here(), lo);
                head.box.hi[axis] = RealAt(here(), hi);
            }
            head.hasBox = true;
        } else if (StartsWith(item, "ATOMS")) {
            if (head.atomCount < 0)
                fail("ITEM: ATOMS comes before ITEM: NUMBER OF ATOMS.");
            head.columns = findColumns(item.substr(5));
            return true;
        } else if (!nextLineInFrame(value)) {
            // Sections this program does not use (UNITS, TIME) hold one line.
            return false;
        }
        if (!nextLineInFrame(line))
            return false;
    }
}

LammpsDumpReader::Columns LammpsDumpReader::findColumns(std::string_view names) const
{
    Columns c;
    static constexpr std::array<std::array<std::string_view, 3>, 4> positionSets = {{
        {"x", "y", "z"}, {"xu", "yu", "zu"}, {"xs", "ys", "zs"}, {"xsu", "ysu", "zsu"}}};
    std::array<std::array<int, 3>, 4> found{};
    for (auto& set : found)
        set.fill(-1);
    Words words(names);
    std::string_view name;
    for (int i = 0; words.next(name); ++i, ++c.count) {
        if (name == "id")
            c.id = i;
        else if (name == "type")
            c.type = i;
        else if (name == "mol")
            c.mol = i;
        else if (name == "element")
            c.element = i;
        for (std::size_t s = 0; s < positionSets.size(); ++s)
            for (int axis = 0; axis < 3; ++axis)
                if (name == positionSets[s][axis])
                    found[s][axis] = i;
    }
    for (std::size_t s = 0; s < found.size(); ++s) {
        if (std::ranges::none_of(found[s], [](int i) { return i < 0; })) {
            c.position = found[s];
            c.scaled = s >= 2;
            return c;
        }
    }
    fail("the ATOMS line has no complete set of position columns (x y z, xu yu zu, xs ys zs or xsu ysu zsu).");
}

// The next atom line of a frame; a line that starts the next frame, or the
// end of the file, comes too early.
bool LammpsDumpReader::nextAtomLine(std::string_view& line, long long atomCount, long long index)
{
    if (!nextLineInFrame(line))
        return false;
    if (StartsWith(line, ItemPrefix))
        fail(fmt::format("the frame ends after {} atom lines, but its NUMBER OF ATOMS is {}.", index, atomCount));
    return true;
}

// The words of an atom line into words_; at least as many as the ATOMS line names.
void LammpsDumpReader::splitAtomLine(std::string_view line, const Columns& columns)
{
    words_.clear();
    Words words(line);
    std::string_view w;
    while (words.next(w))
        words_.push_back(w);
    if (static_cast<int>(words_.size()) < columns.count)
        fail(fmt::format("the line holds {} values, the ATOMS line names {}.", words_.size(), columns.count));
}

// The hot path of every frame after the first: the id and the position are
// parsed in place, the other columns only passed over.
void LammpsDumpReader::parseAtomLine(std::string_view line, const Columns& c, int& id,
                                     std::array<double, 3>& position) const
{
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int column = 0; column < c.count; ++column) {
        p = SkipBlanks(p, end);
        if (p == end)
            fail(fmt::format("the line holds {} values, the ATOMS line names {}.", column, c.count));
        const char* next = nullptr;
        if (column == c.position[0] || column == c.position[1] || column == c.position[2]) {
            const int axis = column == c.position[0] ? 0 : column == c.position[1] ? 1 : 2;
            next = ParseReal(p, end, position[axis]);
        } else if (column == c.id) {
            next = ParseInt(p, end, id);
        } else {
            p = WordEnd(p, end);
            continue;
        }
        if (!next || (next < end && !IsBlank(*next))) {
            const std::string_view word(p, static_cast<std::size_t>(WordEnd(p, end) - p));
            fail(fmt::format("'{}' is not {}.", word.substr(0, 40), column == c.id ? "an integer" : "a number"));
        }
        p = next;
    }
}

void LammpsDumpReader::takeFirstFrameAtoms(const Head& head, Frame& frame)
{
    const auto n = static_cast<std::size_t>(head.atomCount);
    const Columns& c = head.columns;
    atoms_ = {};
    atoms_.ids.resize(n);
    if (c.type >= 0)
        atoms_.types.resize(n);
    if (c.mol >= 0)
        atoms_.molecules.resize(n);
    if (c.element >= 0)
        atoms_.elements.resize(n);
    frame.positions.resize(n);

    // Atom lines in file order first; then the id order.
    std::vector<int> lineIds(n), lineTypes(c.type >= 0 ? n : 0), lineMols(c.mol >= 0 ? n : 0);
    std::vector<std::string> lineElements(c.element >= 0 ? n : 0);
    std::vector<std::array<double, 3>> linePositions(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!nextAtomLine(line, head.atomCount, static_cast<long long>(i)))
            return;
        const FramePlace at = here();
        splitAtomLine(line, c);
        lineIds[i] = c.id >= 0 ? IntAt(at, words_[c.id]) : static_cast<int>(i) + 1;
        if (c.type >= 0)
            lineTypes[i] = IntAt(at, words_[c.type]);
        if (c.mol >= 0)
            lineMols[i] = IntAt(at, words_[c.mol]);
        if (c.element >= 0)
            lineElements[i] = std::string(words_[c.element]);
        for (int axis = 0; axis < 3; ++axis)
            linePositions[i][axis] = RealAt(at, words_[c.position[axis]]);
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](int i) { return lineIds[i]; });
    slotOfLine_.assign(n, 0);
    sortedIds_.resize(n);
    for (std::size_t slot = 0; slot < n; ++slot) {
        const int line = order[slot];
        slotOfLine_[line] = static_cast<int>(slot);
        sortedIds_[slot] = lineIds[line];
        if (slot > 0 && sortedIds_[slot] == sortedIds_[slot - 1])
            fail(fmt::format("atom id {} appears twice.", sortedIds_[slot]));
        atoms_.ids[slot] = lineIds[line];
        if (c.type >= 0)
            atoms_.types[slot] = lineTypes[line];
        if (c.mol >= 0)
            atoms_.molecules[slot] = lineMols[line];
        if (c.element >= 0)
            atoms_.elements[slot] = std::move(lineElements[line]);
        frame.positions[slot] = linePositions[line];
    }
    seenInFrame_.assign(n, 1);
}

bool LammpsDumpReader::readFrame(Frame& frame)
{
    endedInside_ = false;
    Head head;
    if (!readHead(head))
        return false;
    if (!head.hasBox)
        fail("the frame has no ITEM: BOX BOUNDS.");
    const Columns& c = head.columns;
    const int frameNo = framesDone_ + 1;
    if (framesDone_ == 0) {
        takeFirstFrameAtoms(head, frame);
        if (endedInside_)
            return false;
    } else {
        const auto n = static_cast<long long>(atoms_.size());
        if (head.atomCount != n)
            fail(ChangedAtomCount(head.atomCount, atoms_.size()));
        frame.positions.resize(static_cast<std::size_t>(n));
        for (long long i = 0; i < n; ++i) {
            std::string_view line;
            if (!nextAtomLine(line, n, i))
                return false;
            int id = 0;
            std::array<double, 3> position;
            parseAtomLine(line, c, id, position);
            // Most dumps keep the atoms in the same order in every frame.
            int slot = slotOfLine_[static_cast<std::size_t>(i)];
            if (c.id >= 0) {
                if (sortedIds_[static_cast<std::size_t>(slot)] != id) {
                    const auto it = std::ranges::lower_bound(sortedIds_, id);
                    if (it == sortedIds_.end() || *it != id)
                        fail(fmt::format("atom id {} is not in the first frame; every frame must hold the same atoms.",
                                         id));
                    slot = static_cast<int>(it - sortedIds_.begin());
                }
                if (seenInFrame_[static_cast<std::size_t>(slot)] == frameNo)
                    fail(fmt::format("atom id {} appears twice.", id));
                seenInFrame_[static_cast<std::size_t>(slot)] = frameNo;
            }
            frame.positions[static_cast<std::size_t>(slot)] = position;
        }
    }
    if (c.scaled) {
        for (auto& p : frame.positions)
            for (int axis = 0; axis < 3; ++axis)
                p[axis] = head.box.lo[axis] + p[axis] * (head.box.hi[axis] - head.box.lo[axis]);
    }
    frame.time = head.timestep;
    frame.box = head.box;
    ++framesDone_;
    return true;
}

bool LammpsDumpReader::skipFrame()
{
    endedInside_ = false;
    Head head;
    if (!readHead(head))
        return false;
    if (!lines_.skipLines(head.atomCount)) {
        endedInside_ = true;
        return false;
    }
    ++framesDone_;
    return true;
}

} // namespace rv
