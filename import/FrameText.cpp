#include "import/FrameText.h"

#include "common/Errors.h"
#include "posfile/PosTextReader.h"

#include <fmt/format.h>

namespace rv {

bool WordToReal(std::string_view word, double& value)
{
    const char* const end = word.data() + word.size();
    return !word.empty() && ParseReal(word.data(), end, value) == end;
}

bool WordToInt(std::string_view word, int& value)
{
    const char* const end = word.data() + word.size();
    return !word.empty() && ParseInt(word.data(), end, value) == end;
}

void ThrowBadFrame(const FramePlace& place, std::string_view what)
{
    throw FileError(fmt::format("{}, frame {}, line {}: {}", place.path, place.frame, place.line, what));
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
    return fmt::format("the frame has {} atoms, the first frame has {}; every frame must hold the same atoms.", count,
                       firstCount);
}

} // namespace rv
