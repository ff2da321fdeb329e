#include "make/SceneText.h"

#include <cstdint>

namespace rv {
namespace {

// A mask value and its blank seldom take more.
constexpr std::size_t WordBytesReserved = 8;

} // namespace

bool TakeMaskText(int scene, PosTextReader* mask, const MoleculeGroups& groups, WordsText& text)
{
    text.words.clear();
    text.end = PosTextReader::Failure::None;
    // A scene that needs no value takes none, even from a file that failed before.
    const std::int64_t count = mask == nullptr || scene == 1 ? 0 : groups.nMol - groups.nMol1;
    if (count == 0)
        return true;
    // Room for values of usual length at once: growing by steps would leave
    // the smaller blocks behind in the thread's memory. Room never written
    // takes no memory.
    text.words.reserve(static_cast<std::size_t>(count) * WordBytesReserved);
    const bool whole = mask->copyWords(count, text.words);
    text.end = mask->failure();
    return whole;
}

} // namespace rv
