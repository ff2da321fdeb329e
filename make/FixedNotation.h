#pragma once
// How the Make page writes numbers into its fields.
#include <string>

namespace rv {

// Fixed notation with 15 significant digits and `decimals` decimals:
// 30 -> "30.000", 5.5 with 2 decimals -> "5.50". A zero never shows a sign.
std::string FixedText(double value, int decimals);

} // namespace rv
