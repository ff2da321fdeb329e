/*
 * Formats the FileErrors the trajectory readers throw as "<path>, frame k, line n: what", and
 * parses single words with WordToReal or WordToInt, throwing such an error when a word fails.
 */
#include "import/FrameText.h"

#include "common/Errors.h"
#include "common/NumberToken.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

namespace rv {

void ThrowBadFrame(const FramePlace& place, std::string_view what)
{
    throw FileError(fmt::format("{}, frame {}, line {}: {}", QuotedPath(place.path), place.frame, place.line, what));
}

double RealAt(const FramePlace& place, std::string_view word)
{
    double value = 0;
    if (!WordToReal(word, value))
        ThrowBadFrame(place, fmt::format("'{}' is not a number.", word.substr(0, 40)));
    return value;
}

int IntAt(const FramePlace& place, std::string_view word)
{
    int value = 0;
    if (!WordToInt(word, value))
        ThrowBadFrame(place, fmt::format("'{}' is not an integer.", word.substr(0, 40)));
    return value;
}

std::string ChangedAtomCount(long long count, std::size_t firstCount)
{
    // A count of 1 reads "1 atom"; any other count takes the plural.
    return fmt::format("the frame has {} atom{}, the first frame has {}; every frame must hold the same atoms.", count,
                       count == 1 ? "" : "s", firstCount);
}

} // namespace rv
