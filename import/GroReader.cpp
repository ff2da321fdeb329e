#include "import/GroReader.h"

#include "common/NumberToken.h"

#include <fmt/format.h>

namespace rv {
namespace {

// The atom line's columns before the coordinates.
constexpr std::size_t ResidueNumberEnd = 5, ResidueNameEnd = 10, CoordinatesStart = 20;

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// The title (its "t=" gives the time) and the atom count line.
bool GroReader::readHead(Frame& frame)
{
    std::string_view title;
    if (!firstLineOfFrame(title))
        return false;
    if (const std::size_t t = title.find("t="); t != std::string_view::npos) {
        Words words(title.substr(t + 2));
        std::string_view w;
        double value = 0;
        if (words.next(w) && WordToReal(w, value))
            frame.time = value;
    }
    std::string_view countLine;
    if (!lineInFrame(countLine))
        return false;
    // An atom line holds at least the columns before x y z, three digits and its end.
    announceAtoms(IntAt(here(), Trimmed(countLine)), CoordinatesStart + 4);
    return true;
}

bool GroReader::readAtoms(Frame& frame, bool positions)
{
    const auto n = static_cast<std::size_t>(atomCount());
    atoms_ = {};
    atoms_.ids.resize(n);
    atoms_.molecules.resize(n);
    atoms_.resnames.resize(n);
    if (positions)
        frame.positions.resize(n);
    int residue = 0;
    std::string lastResidueText;
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!lineInFrame(line))
            return false;
        const FramePlace at = here();
        if (fieldWidth_ == 0) {
            // Coordinates are fixed columns whose width follows their decimals.
            const std::size_t p1 = line.find('.', CoordinatesStart);
            const std::size_t p2 = p1 == std::string_view::npos ? p1 : line.find('.', p1 + 1);
            if (p2 == std::string_view::npos)
                fail("the atom line has no coordinates.");
            fieldWidth_ = static_cast<int>(p2 - p1);
        }
        readPosition(at, line, atomCount(), positions ? &frame.positions[i] : nullptr);
        atoms_.ids[i] = static_cast<int>(i) + 1;
        // A residue starts where the residue number or name changes.
        const std::string_view residueText = line.substr(0, ResidueNameEnd);
        if (i == 0 || residueText != lastResidueText) {
            ++residue;
            lastResidueText = std::string(residueText);
        }
        atoms_.molecules[i] = residue;
        atoms_.resnames[i] = std::string(Trimmed(line.substr(ResidueNumberEnd, ResidueNameEnd - ResidueNumberEnd)));
    }
    return true;
}

// x y z of an atom line, in the columns the first atom line set, into
// `position`; without one, only whether the line is long enough to hold them.
void GroReader::readPosition(const FramePlace& at, std::string_view line, long long atoms,
                             std::array<double, 3>* position) const
{
    const std::size_t w = static_cast<std::size_t>(fieldWidth_);
    if (line.size() < CoordinatesStart + 3 * w)
        ThrowBadFrame(at, fmt::format("the atom line is {} character{} long; x y z need {} (does the frame hold "
                                      "fewer atom lines than its count {}?).",
                                      line.size(), line.size() == 1 ? "" : "s", CoordinatesStart + 3 * w, atoms));
    for (std::size_t axis = 0; position && axis < 3; ++axis)
        (*position)[axis] = RealAt(at, Trimmed(line.substr(CoordinatesStart + axis * w, w)));
}

void GroReader::parseAtomLines(AtomLineSource& source, AtomLines& lines, Frame& frame) const
{
    std::string_view line;
    for (long long i = 0; i < lines.count && source.next(line); ++i)
        readPosition(placeOf(lines, i), line, lines.atoms, &frame.positions[static_cast<std::size_t>(i)]);
}

// The box line after the atoms.
bool GroReader::readTail(Frame& frame)
{
    std::string_view line;
    if (!lineInFrame(line))
        return false;
    Words words(line);
    std::array<double, 9> v{};
    std::size_t n = 0;
    std::string_view w;
    while (n < v.size() && words.next(w))
        v[n++] = RealAt(here(), w);
    if (n != 3 && n != 9)
        fail(fmt::format("the box line holds {} number{}; it needs 3 (or 9 for a triclinic box).", n,
                         n == 1 ? "" : "s"));
    if (n == 9 && (v[3] != 0 || v[4] != 0 || v[5] != 0 || v[6] != 0 || v[7] != 0 || v[8] != 0))
        fail("the box is triclinic; only orthogonal boxes can be made into QZ files.");
    frame.box = Box{{0, 0, 0}, {v[0], v[1], v[2]}};
    return true;
}

} // namespace rv
