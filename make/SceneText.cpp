#include "make/SceneText.h"

#include <cstdint>

namespace rv {
namespace {

// A coordinate with five decimals and its blank take about ten bytes.
constexpr std::size_t WordBytesReserved = 12;

// A scene that needs no word of an input takes none, even from an input
// that failed before.
bool TakeWords(PosTextReader& input, std::int64_t count, WordsText& text)
{
    text.words.clear();
    text.end = PosTextReader::Failure::None;
    if (count == 0)
        return true;
    // Room for words of usual length at once: growing by steps would leave
    // the smaller blocks behind in the worker's memory. Room never written
    // takes no memory.
    text.words.reserve(static_cast<std::size_t>(count) * WordBytesReserved);
    const bool whole = input.copyWords(count, text.words);
    text.end = input.failure();
    return whole;
}

} // namespace

bool TakeSceneText(int scene, PosTextReader& pos, PosTextReader* mask, const MoleculeGroups& groups,
                   SceneText& text)
{
    const std::int64_t atoms = std::int64_t{groups.nMol} * groups.atomsPerMolecule();
    const bool posWhole = TakeWords(pos, 3 * atoms, text.pos);
    text.mask.words.clear();
    text.mask.end = PosTextReader::Failure::None;
    const bool maskWhole = mask == nullptr || scene == 1 || TakeWords(*mask, groups.nMol - groups.nMol1, text.mask);
    return posWhole && maskWhole;
}

} // namespace rv
