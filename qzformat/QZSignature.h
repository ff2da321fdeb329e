#pragma once
#include "qzformat/QZRecords.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace rv {

// 32 bytes each, stored without a terminating zero.
inline constexpr std::string_view QZ16Signature = "QZ-01 /Halvern-Ostrak Laboratory";
inline constexpr std::string_view QZ32Signature = "QZ-32 /Halvern-Ostrak Laboratory";

std::string_view SignatureOf(QZWidth width);

// Reads the first 32 bytes of the stream and compares them with both
// signatures. No value: shorter than 32 bytes or neither signature.
std::optional<QZWidth> DetectQZWidth(std::istream& in);

// The same for a file; a file that cannot be opened is no QZ file.
std::optional<QZWidth> DetectQZWidth(const std::string& path);

} // namespace rv
