/*
 * Reads XYZ frames, including the key=value comment of extended XYZ. readHead reads the count line
 * and the comment line. parseComment sets the box, pbc and time, and takes columns_ from
 * Properties. columns_ then drives readAtoms, which builds the atom table from the first frame,
 * and lineLayout, which copies the column count and the pos column into each later frame's
 * AtomLines for parseAtomLines. Each head resets columns_, so every frame's comment decides its
 * own layout.
 */
#include "import/XyzReader.h"

#include "common/NumberToken.h"

#include <fmt/format.h>

#include <array>
#include <optional>

namespace rv {
namespace {

// No line of at most 1 MB holds more values, each a character and a blank.
constexpr int MaxValuesInLine = (1 << 20) / 2;

// The key=value pairs of an extended XYZ comment; a value may be quoted.
std::vector<std::pair<std::string_view, std::string_view>> KeyValues(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::size_t i = 0;
    // Blanks are skipped, then a key runs to '=' or a blank. A key without '=' gets an empty
    // value, and an empty key (as in "=x") is dropped. For example, 'pbc="T T F" Time=1.5' gives
    // two pairs.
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
            // A quoted value runs to the next quote, with no escapes, or to the end of the text
            // when no quote closes it; then i passes the end and the loop stops.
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
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A logical value of extended XYZ: T or True, F or False.
std::optional<bool> Logical(std::string_view word)
{
    if (EqualsIgnoringCase(word, "T") || EqualsIgnoringCase(word, "True"))
        return true;
    if (EqualsIgnoringCase(word, "F") || EqualsIgnoringCase(word, "False"))
        return false;
    return std::nullopt;
}

// The first words.size() values of an atom line, which must hold that many.
void SplitAtomLine(const FramePlace& at, std::string_view line, std::vector<std::string_view>& words)
{
    Words split(line);
    std::size_t got = 0;
    // Only the first words.size() words are taken, so extra values on a line are ignored. With
    // four columns, the line "H 0 0" fails with "holds 3 values where 4 are expected".
    while (got < words.size() && split.next(words[got]))
        ++got;
    if (got < words.size())
        ThrowBadFrame(at, fmt::format("the atom line holds {} value{} where {} are expected.", got,
                                          got == 1 ? "" : "s", words.size()));
}

void ReadPosition(const FramePlace& at, const std::vector<std::string_view>& words, int column,
                  std::array<double, 3>& position)
{
    for (std::size_t axis = 0; axis < 3; ++axis)
        position[axis] = RealAt(at, words[static_cast<std::size_t>(column) + axis]);
}

} // namespace

// The atom count line and the comment line.
bool XyzReader::readHead(Frame& frame)
{
    std::string_view line;
    if (!firstLineOfFrame(line))
        return false;
    Words words(line);
    std::string_view word, extra;
    words.next(word);
    // The count line must hold exactly one word; the message shows at most its first 60
    // characters.
    if (words.next(extra))
        fail(fmt::format("expected the number of atoms, found '{}'.", line.substr(0, 60)));
    const long long count = IntAt(here(), word);
    std::string_view comment;
    // A file that ends after the count line leaves the frame incomplete.
    if (!lineInFrame(comment))
        return false;
    parseComment(comment, frame);
    // Each value takes a character and the blank or line end after it.
    announceAtoms(count, 2 * static_cast<std::size_t>(columns_.count));
    return true;
}

void XyzReader::parseComment(std::string_view text, Frame& frame)
{
    // The reset keeps a frame without Properties or pbc from inheriting the previous frame's.
    columns_ = {};
    frame.periodic = {true, true, true};
    // Taken once, so every error in the comment names the comment line.
    const FramePlace at = here();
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
            // Only the diagonal m[0], m[4], m[8] may be non-zero: "10 0 0 0 12 0 0 0 8" gives a
            // box from 0 to 10, 12 and 8.
            if (m[1] != 0 || m[2] != 0 || m[3] != 0 || m[5] != 0 || m[6] != 0 || m[7] != 0)
                fail("the box (Lattice) is triclinic; only orthogonal boxes can be made into QZ files.");
            frame.box = Box{{0, 0, 0}, {m[0], m[4], m[8]}};
        } else if (EqualsIgnoringCase(key, "pbc")) {
            frame.periodic = parsePbc(value);
        } else if (EqualsIgnoringCase(key, "Time")) {
            frame.time = RealAt(at, value);
        } else if (EqualsIgnoringCase(key, "Properties")) {
            columns_ = parseProperties(value);
        }
    }
}

// pbc="T T F": which axes are periodic.
std::array<bool, 3> XyzReader::parsePbc(std::string_view value) const
{
    const std::string problem = fmt::format("pbc=\"{}\" needs three values, each T or F.", value.substr(0, 40));
    std::array<bool, 3> periodic{};
    Words words(value);
    std::string_view w;
    // Exactly three logicals are needed; a missing, unknown or fourth word fails.
    for (bool& axis : periodic) {
        const std::optional<bool> logical = words.next(w) ? Logical(w) : std::nullopt;
        if (!logical)
            fail(problem);
        axis = *logical;
    }
    if (words.next(w))
        fail(problem);
    return periodic;
}

// name:type:count triples; the column of each name follows the counts before it.
XyzReader::Columns XyzReader::parseProperties(std::string_view value) const
{
    Columns c{.species = -1, .position = -1, .count = 0};
    std::size_t start = 0;
    // Each pass cuts three colon-separated fields; start past the end marks that the list has run
    // out. "species:S:1:pos:R:3" gives species at column 0, pos at 1 and a count of 4. A trailing
    // colon or an incomplete triple leaves an empty field and fails.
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
        // Written as a subtraction, so that c.count stays at most MaxValuesInLine and the sum
        // cannot overflow.
        if (count > MaxValuesInLine - c.count)
            fail(fmt::format("Properties='{}' names more values than a line of 1 MB can hold.", value.substr(0, 80)));
        // A repeated name takes its last column. pos counts only with 3 values, so "pos:R:2" ends
        // in the "no pos:R:3" failure.
        if (field[0] == "species")
            c.species = c.count;
        else if (field[0] == "pos" && count == 3)
            c.position = c.count;
        c.count += count;
        if (start > value.size())
            break;
    }
    if (c.position < 0)
        fail("Properties has no pos:R:3.");
    return c;
}

bool XyzReader::readAtoms(Frame& frame, bool positions)
{
    const auto n = static_cast<std::size_t>(atomCount());
    const Columns& c = columns_;
    // The table is rebuilt from the first frame: ids are 1-based line numbers, and elements are
    // filled only when there is a species column.
    atoms_ = {};
    atoms_.ids.resize(n);
    if (c.species >= 0)
        atoms_.elements.resize(n);
    if (positions)
        frame.positions.resize(n);
    std::vector<std::string_view> words(static_cast<std::size_t>(c.count));
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!lineInFrame(line))
            return false;
        const FramePlace at = here();
        // Lines are split even when positions are not wanted, so a short line is refused when
        // skipping too.
        SplitAtomLine(at, line, words);
        if (positions)
            ReadPosition(at, words, c.position, frame.positions[i]);
        atoms_.ids[i] = static_cast<int>(i) + 1;
        if (c.species >= 0)
            atoms_.elements[i] = std::string(words[static_cast<std::size_t>(c.species)]);
    }
    return true;
}

AtomLines::Layout XyzReader::lineLayout() const
{
    // id stays -1, since XYZ has no ids and atoms stay in line order; x, y and z are three
    // adjacent columns.
    return {.count = columns_.count, .position = {columns_.position, columns_.position + 1, columns_.position + 2}};
}

void XyzReader::parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const
{
    // Reads its layout from `lines`, not from columns_, which the next head replaces.
    // frame.positions must already hold lines.atoms entries.
    std::vector<std::string_view> words(static_cast<std::size_t>(lines.layout.count));
    std::string_view line;
    // Stops after lines.count lines or when the source runs out; placeOf gives each error that
    // line's own number.
    for (long long i = 0; i < lines.count && source.next(line); ++i) {
        const FramePlace at = placeOf(lines, i);
        SplitAtomLine(at, line, words);
        ReadPosition(at, words, lines.layout.position[0], frame.positions[static_cast<std::size_t>(i)]);
    }
}

} // namespace rv
