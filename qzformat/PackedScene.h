#pragma once
// A scene's records packed into the bytes the file holds, so that the thread
// that made the scene packs it and the writer only hands bytes to the system.
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rv {

struct PackedScene {
    std::vector<std::uint8_t> atoms;
    std::vector<std::uint8_t> bonds;
};

// "x 70000 does not fit in QZ16 (range); make a QZ32 file instead."
std::string DoesNotFitQZ16(const std::string& what, std::int64_t value, const char* range);

// In QZ16 refuses a coordinate outside -32768..32767 or an atom number of a
// used bond outside 0..65535; `scene` numbers the output's scene in the
// message. QZ32 holds every record.
void CheckSceneFits(QZWidth width, int scene, std::span<const TAtomRecord> atoms,
                    std::span<const TBondRecord> bonds);

// The records' bytes in `out`, which is resized to hold them.
void PackAtoms(QZWidth width, std::span<const TAtomRecord> atoms, std::vector<std::uint8_t>& out);
void PackBonds(QZWidth width, std::span<const TBondRecord> bonds, std::vector<std::uint8_t>& out);

} // namespace rv
