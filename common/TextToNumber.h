#pragma once
// Conversions of field and cell texts to numbers, by the grammar of
// NumberToken. A text that does not convert raises ConversionError quoting it.
#include <string_view>

namespace rv {

// Optional leading blanks, optional sign, decimal digits, nothing after;
// within int32.
int StrToInt(std::string_view text);

// Optional blanks around a decimal or exponent number with "." as the
// decimal point. Infinity and NaN texts are not numbers.
double StrToFloat(std::string_view text);

} // namespace rv
