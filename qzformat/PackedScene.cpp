/*
 * Turns a scene's atom and bond records into the little-endian bytes of a QZ16 or QZ32 file, and
 * checks beforehand that a QZ16 scene's values fit. Packing keeps only the low N bytes of each
 * value, so a QZ16 scene that has not passed CheckSceneFits would lose its high bits without any
 * error. PackAtoms and PackBonds pick the width once and pass the work to templates, whose fixed N
 * gives every field a constant offset. Each output vector is resized to record count times record
 * size, so one vector can be reused from scene to scene.
 */
#include "qzformat/PackedScene.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace rv {
namespace {

// Little-endian, N bytes: fixed counts let the compiler store each value at once.
template <int N>
void Put(std::uint8_t* out, std::int32_t value)
{
    // The value goes through uint32 so that right shifts of a negative number take bytes of its
    // two's complement form: -2 with N = 2 gives 0xFE 0xFF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < N; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// X, Y and Z lie side by side in a record, as the file holds them in QZ32
// on a little-endian machine: one copy takes all three.
constexpr bool CoordinatesCopyWhole = std::endian::native == std::endian::little &&
                                      offsetof(TAtomRecord, Y) == offsetof(TAtomRecord, X) + 4 &&
                                      offsetof(TAtomRecord, Z) == offsetof(TAtomRecord, X) + 8;

template <int N>
void PackAtomsOf(std::span<const TAtomRecord> atoms, std::uint8_t* out)
{
    for (const TAtomRecord& a : atoms) {
        out[0] = a.Color;
        // In QZ32 on a little-endian host, the 12 bytes starting at X are already X, Y and Z in
        // file order. Otherwise each coordinate is written byte by byte.
        if constexpr (N == 4 && CoordinatesCopyWhole) {
            std::memcpy(out + 1, &a.X, 12);
        } else {
            Put<N>(out + 1, a.X);
            Put<N>(out + 1 + N, a.Y);
            Put<N>(out + 1 + 2 * N, a.Z);
        }
        // A record is one colour byte plus three N-byte coordinates: 7 bytes in QZ16 and 13 in
        // QZ32, as AtomRecordBytes gives.
        out += 1 + 3 * N;
    }
}

template <int N>
void PackBondsOf(std::span<const TBondRecord> bonds, std::uint8_t* out)
{
    for (const TBondRecord& b : bonds) {
        out[0] = b.Color;
        Put<N>(out + 1, b.Atom1);
        Put<N>(out + 1 + N, b.Atom2);
        // A record is one colour byte plus two N-byte atom numbers: 5 bytes in QZ16 and 9 in QZ32,
        // as BondRecordBytes gives.
        out += 1 + 2 * N;
    }
}

} // namespace

std::string DoesNotFitQZ16(const std::string& what, std::int64_t value, const char* range)
{
    return fmt::format("{} {} does not fit in QZ16 ({}); make a QZ32 file instead.", what, value, range);
}

void CheckSceneFits(QZWidth width, int scene, std::span<const TAtomRecord> atoms,
                    std::span<const TBondRecord> bonds)
{
    // QZ32 fields are int32, like the in-memory records, so every value fits.
    if (width != QZWidth::QZ16)
        return;
    // The first coordinate out of range throws. The message counts atoms from 1, so index 0 is
    // reported as atom 1.
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        for (auto [axis, value] : {std::pair{'X', atoms[i].X}, {'Y', atoms[i].Y}, {'Z', atoms[i].Z}}) {
            if (value < INT16_MIN || value > INT16_MAX)
                throw Refusal(DoesNotFitQZ16(fmt::format("In scene {} the {} coordinate of atom {}", scene, axis, i + 1),
                                             value, "-32768 to 32767"));
        }
    }
    for (std::size_t i = 0; i < bonds.size(); ++i) {
        if (bonds[i].Color == UnusedBondColor)
            continue;  // its atom numbers mean nothing; the low 16 bits do
        for (std::int32_t atom : {bonds[i].Atom1, bonds[i].Atom2}) {
            // QZ16 atom numbers are read back without sign, so their range is 0..65535, not the
            // signed range of coordinates. For example, 70000 yields "In scene 2 bond 5 names atom
            // 70000 does not fit in QZ16 (0 to 65535)...".
            if (atom < 0 || atom > UINT16_MAX)
                throw Refusal(DoesNotFitQZ16(fmt::format("In scene {} bond {} names atom", scene, i + 1), atom,
                                             "0 to 65535"));
        }
    }
}

void PackAtoms(QZWidth width, std::span<const TAtomRecord> atoms, std::vector<std::uint8_t>& out)
{
    // Every byte of the resized vector is overwritten, because records are packed end to end. For
    // example, 1000 atoms in QZ16 take 7000 bytes.
    out.resize(atoms.size() * static_cast<std::size_t>(AtomRecordBytes(width)));
    if (width == QZWidth::QZ16)
        PackAtomsOf<2>(atoms, out.data());
    else
        PackAtomsOf<4>(atoms, out.data());
}

void PackBonds(QZWidth width, std::span<const TBondRecord> bonds, std::vector<std::uint8_t>& out)
{
    out.resize(bonds.size() * static_cast<std::size_t>(BondRecordBytes(width)));
    if (width == QZWidth::QZ16)
        PackBondsOf<2>(bonds, out.data());
    else
        PackBondsOf<4>(bonds, out.data());
}

} // namespace rv
