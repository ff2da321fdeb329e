#pragma once
// The six conversions between in-memory records and their 16-bit form:
// writers keep the low 16 bits, readers widen counts and atom numbers
// without sign and coordinates with it.
#include "qzformat/QZStreams.h"

namespace rv {

inline void WriteQZ16Header(std::ostream& out, const TQZHeader& h) { WriteHeader(out, QZWidth::QZ16, h); }
inline bool ReadQZ16Header(std::istream& in, TQZHeader& h) { return ReadHeader(in, QZWidth::QZ16, h); }

inline void WriteQZ16Atoms(std::ostream& out, std::int64_t n, const TAtomRecord* atoms)
{
    WriteAtoms(out, QZWidth::QZ16, n, atoms);
}
inline bool ReadQZ16Atoms(std::istream& in, std::int64_t n, TAtomRecord* atoms)
{
    return ReadAtoms(in, QZWidth::QZ16, n, atoms);
}

inline void WriteQZ16Bonds(std::ostream& out, std::int64_t n, const TBondRecord* bonds)
{
    WriteBonds(out, QZWidth::QZ16, n, bonds);
}
inline bool ReadQZ16Bonds(std::istream& in, std::int64_t n, TBondRecord* bonds)
{
    return ReadBonds(in, QZWidth::QZ16, n, bonds);
}

} // namespace rv
