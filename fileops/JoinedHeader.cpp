/*
 * Merges the widths, regions and counts of two QZ headers for an output built from both inputs.
 * Callers sum counts in 64 bits, and JoinedCount refuses any sum that exceeds the int32 header
 * field.
 */
#include "fileops/JoinedHeader.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace rv {

QZWidth JoinedWidth(QZWidth a, QZWidth b)
{
    return a == QZWidth::QZ16 && b == QZWidth::QZ16 ? QZWidth::QZ16 : QZWidth::QZ32;
}

void JoinRegions(const TQZHeader& a, const TQZHeader& b, TQZHeader& out)
{
    out.Vlx1 = std::min(a.Vlx1, b.Vlx1);
    out.Vlx2 = std::max(a.Vlx2, b.Vlx2);
    out.Vly1 = std::min(a.Vly1, b.Vly1);
    out.Vly2 = std::max(a.Vly2, b.Vly2);
    out.Vlz1 = std::min(a.Vlz1, b.Vlz1);
    out.Vlz2 = std::max(a.Vlz2, b.Vlz2);
}

std::int32_t JoinedCount(const char* name, std::int64_t value)
{
    // Atom counts of 2,000,000,000 and 300,000,000 sum to 2,300,000,000, which is above
    // 2,147,483,647, so the result is refused instead of wrapping.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw Refusal(fmt::format("{} {} is more than a QZ file can hold.", name, value));
    return static_cast<std::int32_t>(value);
}

} // namespace rv
