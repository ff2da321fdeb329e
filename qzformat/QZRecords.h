#pragma once
// The records of a QZ file in their in-memory form. Every integer has the
// QZ32 width; the QZ16 width exists only where files are read and written.
#include <array>
#include <cstdint>

namespace rv {

enum class QZWidth { QZ16, QZ32 };

struct TQZHeader {
    std::int32_t MolType = 0;  // atoms per molecule; 0: single atoms, one size each
    std::int32_t NMol = 0;
    std::int32_t NBond = 0;    // bond records in every scene
    std::int32_t NScene = 0;
    double Vlx1 = 0, Vlx2 = 0;
    double Vly1 = 0, Vly2 = 0;
    double Vlz1 = 0, Vlz2 = 0;
    double Time0 = 0;
    double Dt = 0;

    bool operator==(const TQZHeader&) const = default;
};

// Atom coordinates are stored in whole hundredths of the position file's
// length unit: a stored value x Hundredth is a length, a length x
// HundredthsPerUnit a stored value.
inline constexpr long double Hundredth = 0.01L;
inline constexpr int HundredthsPerUnit = 100;

struct TAtomRecord {
    std::uint8_t Color = 0;
    std::int32_t X = 0, Y = 0, Z = 0;

    bool operator==(const TAtomRecord&) const = default;
};

// Colour of a bond record that holds no bond.
inline constexpr std::uint8_t UnusedBondColor = 255;

struct TBondRecord {
    std::uint8_t Color = UnusedBondColor;
    std::int32_t Atom1 = 0, Atom2 = 0;

    bool operator==(const TBondRecord&) const = default;
};

// Sizes in bytes of the fixed parts of a file.
inline constexpr int SignatureBytes = 32;
int HeaderBytes(QZWidth width);
int AtomRecordBytes(QZWidth width);
int BondRecordBytes(QZWidth width);
inline constexpr int SizeEntryBytes = 8;

// Derived counts, never stored. Both use 64 bits: a header is outside input.
std::int64_t SizeCount(const TQZHeader& h);      // MolType, or NMol when MolType is 0
std::int64_t AtomsPerScene(const TQZHeader& h);  // MolType x NMol, MolType 0 counting as 1
int AtomsPerMolecule(const TQZHeader& h);        // MolType, 0 counting as 1

// Bytes of one scene, and of a complete file, in the given width. Negative
// counts are refused where headers are read; a size beyond int64 comes out
// as the largest int64, which IsSaturated tells.
std::int64_t SceneBytes(const TQZHeader& h, QZWidth width);
std::int64_t FileBytesBeforeScenes(const TQZHeader& h, QZWidth width);
std::int64_t CompleteFileBytes(const TQZHeader& h, QZWidth width);
bool IsSaturated(std::int64_t bytes);

} // namespace rv
