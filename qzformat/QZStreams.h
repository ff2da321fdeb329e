#pragma once
// Reading and writing records on binary streams in either width. Records go
// through a small encoding buffer, so a scene of any size needs no
// allocation here. Readers return false when the stream ends first.
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace rv {

void WriteHeader(std::ostream& out, QZWidth width, const TQZHeader& h);
bool ReadHeader(std::istream& in, QZWidth width, TQZHeader& h);

void WriteAtoms(std::ostream& out, QZWidth width, std::int64_t n, const TAtomRecord* atoms);
bool ReadAtoms(std::istream& in, QZWidth width, std::int64_t n, TAtomRecord* atoms);

void WriteBonds(std::ostream& out, QZWidth width, std::int64_t n, const TBondRecord* bonds);
bool ReadBonds(std::istream& in, QZWidth width, std::int64_t n, TBondRecord* bonds);

// The size table has the same form in both widths.
void WriteSizes(std::ostream& out, std::int64_t n, const double* sizes);
bool ReadSizes(std::istream& in, std::int64_t n, double* sizes);

} // namespace rv
