#include "fileops/GeneralNumber.h"

#include <iterator>

namespace rv {

// fmt's "g" is locale-independent and gives the same digits as C's "%g".
void AppendGeneral(fmt::memory_buffer& out, double value)
{
    fmt::format_to(std::back_inserter(out), "{:g}", value);
}

std::string FormatGeneral(double value)
{
    return fmt::format("{:g}", value);
}

} // namespace rv
