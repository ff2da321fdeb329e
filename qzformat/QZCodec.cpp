/*
 * Converts headers, atom and bond records, and size-table entries to and from their packed
 * little-endian bytes for either width. Encoders advance a pointer through a caller buffer that
 * must hold the whole record, and decoders read the same layout back. Integers take 2 or 4 bytes
 * by width. Doubles always take 8 bytes of their raw bit pattern, so their values pass through
 * unchanged.
 */
#include "qzformat/QZCodec.h"

#include <bit>

namespace rv {
namespace {

template <typename T>
void PutLE(std::uint8_t*& out, T value, int bytes)
{
    // Widening to 64 bits and keeping `bytes` low bytes truncates a value. In QZ16, 70000
    // (0x11170) is written as 0x70 0x11.
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < bytes; ++i)
        *out++ = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint64_t GetLE(const std::uint8_t*& in, int bytes)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i)
        bits |= std::uint64_t{*in++} << (8 * i);
    return bits;
}

void PutDouble(std::uint8_t*& out, double value) { PutLE(out, std::bit_cast<std::uint64_t>(value), 8); }
double GetDouble(const std::uint8_t*& in) { return std::bit_cast<double>(GetLE(in, 8)); }

// A QZ16 count or atom number widens without sign, a coordinate with it;
// QZ32 values are int32 either way.
std::int32_t GetUnsigned(const std::uint8_t*& in, QZWidth width)
{
    // The bytes 0xFF 0xFF give 65535 here and -1 in GetSigned.
    if (width == QZWidth::QZ16)
        return static_cast<std::uint16_t>(GetLE(in, 2));
    // A QZ32 value above INT32_MAX converts to a negative int32. ReadQZFront refuses such counts.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(in, 4)));
}

std::int32_t GetSigned(const std::uint8_t*& in, QZWidth width)
{
    if (width == QZWidth::QZ16)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLE(in, 2)));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(in, 4)));
}

int IntBytes(QZWidth width) { return width == QZWidth::QZ32 ? 4 : 2; }

} // namespace

void EncodeHeader(const TQZHeader& h, QZWidth width, std::uint8_t* out)
{
    const int n = IntBytes(width);
    // Four counts and then eight doubles: 16 + 64 = 80 bytes in QZ32 and 8 + 64 = 72 in QZ16,
    // matching HeaderBytes.
    for (std::int32_t count : {h.MolType, h.NMol, h.NBond, h.NScene})
        PutLE(out, static_cast<std::uint32_t>(count), n);
    for (double value : {h.Vlx1, h.Vlx2, h.Vly1, h.Vly2, h.Vlz1, h.Vlz2, h.Time0, h.Dt})
        PutDouble(out, value);
}

TQZHeader DecodeHeader(const std::uint8_t* in, QZWidth width)
{
    TQZHeader h;
    h.MolType = GetUnsigned(in, width);
    h.NMol = GetUnsigned(in, width);
    h.NBond = GetUnsigned(in, width);
    h.NScene = GetUnsigned(in, width);
    for (double* value : {&h.Vlx1, &h.Vlx2, &h.Vly1, &h.Vly2, &h.Vlz1, &h.Vlz2, &h.Time0, &h.Dt})
        *value = GetDouble(in);
    return h;
}

void EncodeAtom(const TAtomRecord& a, QZWidth width, std::uint8_t* out)
{
    const int n = IntBytes(width);
    *out++ = a.Color;
    // The three coordinates follow the colour byte, n bytes each.
    PutLE(out, static_cast<std::uint32_t>(a.X), n);
    PutLE(out, static_cast<std::uint32_t>(a.Y), n);
    PutLE(out, static_cast<std::uint32_t>(a.Z), n);
}

TAtomRecord DecodeAtom(const std::uint8_t* in, QZWidth width)
{
    TAtomRecord a;
    a.Color = *in++;
    a.X = GetSigned(in, width);
    a.Y = GetSigned(in, width);
    a.Z = GetSigned(in, width);
    return a;
}

void EncodeBond(const TBondRecord& b, QZWidth width, std::uint8_t* out)
{
    const int n = IntBytes(width);
    *out++ = b.Color;
    PutLE(out, static_cast<std::uint32_t>(b.Atom1), n);
    PutLE(out, static_cast<std::uint32_t>(b.Atom2), n);
}

TBondRecord DecodeBond(const std::uint8_t* in, QZWidth width)
{
    TBondRecord b;
    b.Color = *in++;
    b.Atom1 = GetUnsigned(in, width);
    b.Atom2 = GetUnsigned(in, width);
    return b;
}

void EncodeSize(double size, std::uint8_t* out) { PutDouble(out, size); }
double DecodeSize(const std::uint8_t* in) { return GetDouble(in); }

} // namespace rv
