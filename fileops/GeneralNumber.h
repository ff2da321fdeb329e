#pragma once
// Real numbers of a written position file: C's "%g", 6 significant digits,
// always with "." whatever the locale of the program.
#include <fmt/format.h>

#include <string>

namespace rv {

void AppendGeneral(fmt::memory_buffer& out, double value);
std::string FormatGeneral(double value);

} // namespace rv
