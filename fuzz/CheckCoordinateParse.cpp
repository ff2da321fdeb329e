/*
 * Reads one text in two ways, as a double that is then scaled and straight to hundredths, and
 * reports where the two readings disagree.
 */
#include "fuzz/CheckCoordinateParse.h"

#include "common/NumberToken.h"
#include "make/ParseCoordinate.h"
#include "make/ScaleCoordinate.h"

#include <fmt/format.h>

namespace rv::fuzz {
namespace {

// A null end means no number was read; otherwise the result gives the consumed length and either
// the hundredths or "out of range".
std::string Describe(const char* end, const char* first, bool inRange, std::int32_t hundredths)
{
    if (!end)
        return "no number";
    return fmt::format("{} characters, {}", end - first, inRange ? std::to_string(hundredths) : "out of range");
}

} // namespace

std::string CoordinateParseDifference(std::string_view text)
{
    const char* const first = text.data();
    const char* const last = first + text.size();

    double x = 0;
    std::int32_t expectedHundredths = 0;
    const char* const expectedEnd = ParseReal(first, last, x);
    const bool expectedInRange = expectedEnd && ScaleCoordinate(x, expectedHundredths);

    ScaledCoordinate c;
    const char* const end = ParseCoordinate(first, last, c);
    const std::string expected = Describe(expectedEnd, first, expectedInRange, expectedHundredths);
    const std::string actual = Describe(end, first, end && c.inRange, c.hundredths);
    // When both readings are out of range, their texts carry no hundredths, so the parsed values
    // themselves must also match.
    if (expected == actual && (!end || c.inRange || c.value == x))
        return {};
    return fmt::format("'{}': {}, where parsing a double and scaling it gives {}", text, actual, expected);
}

} // namespace rv::fuzz
