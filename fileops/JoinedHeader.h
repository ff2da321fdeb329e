#pragma once
// What connecting and combining share when two inputs make one output.
#include "qzformat/QZRecords.h"

#include <cstdint>

namespace rv {

// QZ16 only when both inputs are QZ16.
QZWidth JoinedWidth(QZWidth a, QZWidth b);

// Sets out's region to the box that holds the regions of a and b.
void JoinRegions(const TQZHeader& a, const TQZHeader& b, TQZHeader& out);

// A count worked out from two headers, refused when no QZ file can hold it.
std::int32_t JoinedCount(const char* name, std::int64_t value);

} // namespace rv
