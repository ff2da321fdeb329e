#pragma once
// The two ways of reading a coordinate compared on one text: the reading
// straight to hundredths against parsing a double and scaling it.
#include <string>
#include <string_view>

namespace rv::fuzz {

// Empty when both read `text` alike (where the number ends, and its
// hundredths or their being out of range); else what differs.
std::string CoordinateParseDifference(std::string_view text);

} // namespace rv::fuzz
