#include "import/LammpsDumpReader.h"

#include "common/NumberToken.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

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

bool IsTiltName(std::string_view word)
{
    return word == "xy" || word == "xz" || word == "yz";
}

// A box given by its edge vectors (LAMMPS's general triclinic boxes).
bool IsEdgeVectorName(std::string_view word)
{
    return word == "abc" || word == "origin";
}

constexpr std::string_view Triclinic = "the box is triclinic; only orthogonal boxes can be made into QZ files.";

// Whether the boundary of an axis, as ITEM: BOX BOUNDS writes it, is
// periodic: "pp"; or open: f (fixed), s (shrink-wrapped) or m (shrink-wrapped
// with a minimum) at each end. Nothing when the word is no boundary.
std::optional<bool> PeriodicBoundary(std::string_view word)
{
    if (word == "pp")
        return true;
    const auto open = [](char end) { return end == 'f' || end == 's' || end == 'm'; };
    if (word.size() == 2 && open(word[0]) && open(word[1]))
        return false;
    return std::nullopt;
}

// The hot path of every frame after the first: the id and the position are
// parsed in place, the other columns only passed over.
void ParseAtomLine(std::string_view line, const AtomLines::Layout& c, const FramePlace& at, int& id,
                   std::array<double, 3>& position)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int column = 0; column < c.count; ++column) {
        p = SkipBlanks(p, end);
        if (p == end)
            ThrowBadFrame(at, fmt::format("the line holds {} value{}, the ATOMS line names {}.", column,
                                          column == 1 ? "" : "s", c.count));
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
            ThrowBadFrame(at, fmt::format("'{}' is not {}.", word.substr(0, 40),
                                          column == c.id ? "an integer" : "a number"));
        }
        p = next;
    }
    if (SkipBlanks(p, end) != end)
        ThrowBadFrame(at, fmt::format("the line holds more values than the {} the ATOMS line names.", c.count));
}

// Scaled positions are fractions of the box.
void Unscale(Frame& frame)
{
    const Box& box = *frame.box;
    for (auto& p : frame.positions)
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = box.lo[axis] + p[axis] * (box.hi[axis] - box.lo[axis]);
}

std::string AtomLinesTooFew(long long lines, long long atoms)
{
    return fmt::format("the frame ends after {} atom lines, but its NUMBER OF ATOMS is {}.", lines, atoms);
}

constexpr std::string_view NoBox = "the frame has no ITEM: BOX BOUNDS.";

// QZ times are in ps. A dump that names its LAMMPS units (ITEM: UNITS)
// gives its times in their unit of time; lj times have none and stay as
// they are, as do those of a style this program does not know.
double PicosecondsPerTimeUnit(std::string_view style)
{
    static constexpr std::array<std::pair<std::string_view, double>, 7> units{{
        {"real", 1e-3}, {"electron", 1e-3}, {"metal", 1}, {"nano", 1e3}, {"micro", 1e6}, {"si", 1e12}, {"cgs", 1e12}}};
    const auto unit = std::ranges::find(units, style, &std::pair<std::string_view, double>::first);
    return unit != units.end() ? unit->second : 1;
}

} // namespace

// Reads the ITEM sections up to and including ITEM: ATOMS.
bool LammpsDumpReader::readHead(Frame& frame)
{
    std::string_view line;
    if (!firstLineOfFrame(line))
        return false;
    std::optional<long long> count;
    Box box;
    bool hasBox = false;
    std::array<bool, 3> periodic{true, true, true};
    for (;;) {
        if (!StartsWith(line, ItemPrefix))
            fail(fmt::format("expected an ITEM: line, found '{}'.", line.substr(0, 60)));
        const std::string_view item = Trimmed(line.substr(ItemPrefix.size()));
        std::string_view value;
        if (item == "TIMESTEP") {
            if (!lineInFrame(value))
                return false;
            frame.step = RealAt(here(), Trimmed(value));
        } else if (item == "TIME") {  // dump_modify time yes
            if (!lineInFrame(value))
                return false;
            frame.time = RealAt(here(), Trimmed(value)) * picosecondsPerTimeUnit_;
        } else if (item == "UNITS") {  // dump_modify units yes
            if (!lineInFrame(value))
                return false;
            picosecondsPerTimeUnit_ = PicosecondsPerTimeUnit(Trimmed(value));
        } else if (item == "NUMBER OF ATOMS") {
            if (!lineInFrame(value))
                return false;
            count = IntAt(here(), Trimmed(value));
        } else if (StartsWith(item, "BOX BOUNDS")) {
            const BoxBoundaries boundaries = readBoundaries(item.substr(10));
            periodic = boundaries.periodic;
            for (int axis = 0; axis < 3; ++axis) {
                if (!lineInFrame(value))
                    return false;
                Words bounds(value);
                std::string_view lo, hi, tilt;
                if (!bounds.next(lo) || !bounds.next(hi))
                    fail("a box line needs two numbers, lo and hi.");
                if (bounds.next(tilt) != boundaries.tilted)
                    fail(boundaries.tilted ? "a box line of a box with tilt factors needs three numbers, lo, hi and "
                                             "the tilt."
                                           : Triclinic);
                // A box whose tilt factors are all 0 is orthogonal, and its
                // bounds are its edges.
                if (boundaries.tilted && RealAt(here(), tilt) != 0)
                    fail(Triclinic);
                box.lo[axis] = RealAt(here(), lo);
                box.hi[axis] = RealAt(here(), hi);
            }
            hasBox = true;
        } else if (StartsWith(item, "ATOMS")) {
            if (!count)
                fail("ITEM: ATOMS comes before ITEM: NUMBER OF ATOMS.");
            columns_ = findColumns(item.substr(5));
            // Each value takes a character and the blank or line end after it.
            announceAtoms(*count, 2 * static_cast<std::size_t>(columns_.count));
            frame.box = hasBox ? std::optional(box) : std::nullopt;
            frame.periodic = periodic;
            return true;
        } else if (!lineInFrame(value)) {
            // Sections this program does not use hold one line.
            return false;
        }
        if (!lineInFrame(line))
            return false;
    }
}

// The words after ITEM: BOX BOUNDS: "xy xz yz" where the box lines carry
// tilt factors, then a boundary for each axis (none in old dumps, whose boxes
// are periodic).
LammpsDumpReader::BoxBoundaries LammpsDumpReader::readBoundaries(std::string_view words) const
{
    BoxBoundaries found;
    std::array<bool, 3>& periodic = found.periodic;
    Words boundaries(words);
    std::string_view word;
    std::size_t axes = 0;
    while (boundaries.next(word)) {
        if (IsEdgeVectorName(word))
            fail(Triclinic);
        if (IsTiltName(word)) {
            found.tilted = true;
            continue;
        }
        const std::optional<bool> axisPeriodic = PeriodicBoundary(word);
        if (!axisPeriodic)
            fail(fmt::format("'{}' in ITEM: BOX BOUNDS is no boundary (pp periodic; f, s or m at each end open).",
                             word.substr(0, 20)));
        if (axes < periodic.size())
            periodic[axes] = *axisPeriodic;
        ++axes;
    }
    if (axes != 0 && axes != periodic.size())
        fail(fmt::format("ITEM: BOX BOUNDS gives {} boundar{}; a box has three.", axes, axes == 1 ? "y" : "ies"));
    return found;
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
bool LammpsDumpReader::nextAtomLine(std::string_view& line, long long index)
{
    if (!lineInFrame(line))
        return false;
    if (StartsWith(line, ItemPrefix))
        fail(AtomLinesTooFew(index, atomCount()));
    return true;
}

// The words of an atom line into words_; at least as many as the ATOMS line names.
void LammpsDumpReader::splitAtomLine(std::string_view line)
{
    words_.clear();
    Words words(line);
    std::string_view w;
    while (words.next(w))
        words_.push_back(w);
    if (static_cast<int>(words_.size()) != columns_.count)
        fail(fmt::format("the line holds {} value{}, the ATOMS line names {}.", words_.size(),
                         words_.size() == 1 ? "" : "s", columns_.count));
}

// Atoms are kept in id order: ids run from 1 to the number of atoms, so an
// id is its atom's place. A file without ids keeps the line order.
std::size_t LammpsDumpReader::slotOf(int id, long long line)
{
    if (columns_.id < 0)
        return static_cast<std::size_t>(line);
    const long long n = atomCount();
    if (id < 1 || id > n) {
        fail(fmt::format("atom id {} is outside 1 to {}; the ids of a frame of {} atom{} run from 1 to {}.", id, n, n,
                         n == 1 ? "" : "s", n));
    }
    const auto slot = static_cast<std::size_t>(id - 1);
    const int frame = here().frame;
    if (seenInFrame_[slot] == frame)
        fail(fmt::format("atom id {} appears twice.", id));
    seenInFrame_[slot] = frame;
    return slot;
}

bool LammpsDumpReader::takeFirstFrameAtoms(Frame& frame, bool positions)
{
    const auto n = static_cast<std::size_t>(atomCount());
    const Columns& c = columns_;
    atoms_ = {};
    atoms_.orderKnown = c.id >= 0;
    atoms_.ids.resize(n);
    if (c.type >= 0)
        atoms_.types.resize(n);
    if (c.mol >= 0)
        atoms_.molecules.resize(n);
    if (c.element >= 0)
        atoms_.elements.resize(n);
    if (positions)
        frame.positions.resize(n);
    seenInFrame_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!nextAtomLine(line, static_cast<long long>(i)))
            return false;
        const FramePlace at = here();
        splitAtomLine(line);
        const int id = c.id >= 0 ? IntAt(at, words_[c.id]) : static_cast<int>(i) + 1;
        const std::size_t slot = slotOf(id, static_cast<long long>(i));
        atoms_.ids[slot] = id;
        if (c.type >= 0)
            atoms_.types[slot] = IntAt(at, words_[c.type]);
        if (c.mol >= 0)
            atoms_.molecules[slot] = IntAt(at, words_[c.mol]);
        if (c.element >= 0)
            atoms_.elements[slot] = std::string(words_[c.element]);
        if (positions)
            for (int axis = 0; axis < 3; ++axis)
                frame.positions[slot][axis] = RealAt(at, words_[c.position[axis]]);
    }
    return true;
}

bool LammpsDumpReader::readAtoms(Frame& frame, bool positions)
{
    if (positions && !frame.box)
        fail(NoBox);
    if (!takeFirstFrameAtoms(frame, positions))
        return false;
    if (positions && columns_.scaled)
        Unscale(frame);
    return true;
}

AtomLines::Layout LammpsDumpReader::lineLayout() const
{
    return {columns_.count, columns_.id, columns_.position, columns_.scaled};
}

void LammpsDumpReader::parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const
{
    if (!frame.box)
        ThrowBadFrame(placeOf(lines, -1), NoBox);
    const AtomLines::Layout& c = lines.layout;
    const long long n = lines.atoms;
    if (c.id >= 0 && lines.seen.size() != static_cast<std::size_t>(n))
        lines.seen.assign(static_cast<std::size_t>(n), 0);
    std::string_view line;
    for (long long i = 0; i < lines.count && source.next(line); ++i) {
        const FramePlace at = placeOf(lines, i);
        if (StartsWith(line, ItemPrefix))
            ThrowBadFrame(at, AtomLinesTooFew(i, n));
        int id = 0;
        std::array<double, 3> position;
        ParseAtomLine(line, c, at, id, position);
        auto slot = static_cast<std::size_t>(i);  // without ids, the line order
        if (c.id >= 0) {
            if (id < 1 || id > n)
                ThrowBadFrame(at, fmt::format("atom id {} is not in the first frame; every frame must hold the same "
                                              "atoms.", id));
            slot = static_cast<std::size_t>(id - 1);
            if (lines.seen[slot] == lines.frame)
                ThrowBadFrame(at, fmt::format("atom id {} appears twice.", id));
            lines.seen[slot] = lines.frame;
        }
        frame.positions[slot] = position;
    }
    if (c.scaled)
        Unscale(frame);
}

} // namespace rv
