#pragma once
// Byte images of the records: little-endian, packed, whatever the host does.
#include "qzformat/QZRecords.h"

#include <cstdint>

namespace rv {

void EncodeHeader(const TQZHeader& h, QZWidth width, std::uint8_t* out);
TQZHeader DecodeHeader(const std::uint8_t* in, QZWidth width);

void EncodeAtom(const TAtomRecord& a, QZWidth width, std::uint8_t* out);
TAtomRecord DecodeAtom(const std::uint8_t* in, QZWidth width);

void EncodeBond(const TBondRecord& b, QZWidth width, std::uint8_t* out);
TBondRecord DecodeBond(const std::uint8_t* in, QZWidth width);

void EncodeSize(double size, std::uint8_t* out);
double DecodeSize(const std::uint8_t* in);

} // namespace rv
