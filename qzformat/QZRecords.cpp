#include "qzformat/QZRecords.h"

#include <limits>

namespace rv {
namespace {

// Sizes come from headers, which are outside input: the arithmetic on them
// stops at the largest int64 instead of wrapping. No file is that long, so
// a saturated size compares as "more than the file holds".
constexpr std::int64_t MaxBytes = std::numeric_limits<std::int64_t>::max();

std::int64_t Times(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? MaxBytes : product;
}

std::int64_t Plus(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? MaxBytes : sum;
}

} // namespace

bool IsSaturated(std::int64_t bytes) { return bytes == MaxBytes; }

int HeaderBytes(QZWidth width) { return width == QZWidth::QZ32 ? 80 : 72; }
int AtomRecordBytes(QZWidth width) { return width == QZWidth::QZ32 ? 13 : 7; }
int BondRecordBytes(QZWidth width) { return width == QZWidth::QZ32 ? 9 : 5; }

std::int64_t SizeCount(const TQZHeader& h)
{
    return h.MolType != 0 ? h.MolType : h.NMol;
}

int AtomsPerMolecule(const TQZHeader& h)
{
    return h.MolType != 0 ? h.MolType : 1;
}

std::int64_t AtomsPerScene(const TQZHeader& h)
{
    return std::int64_t{AtomsPerMolecule(h)} * h.NMol;
}

std::int64_t SceneBytes(const TQZHeader& h, QZWidth width)
{
    return Plus(Times(AtomsPerScene(h), AtomRecordBytes(width)), Times(h.NBond, BondRecordBytes(width)));
}

std::int64_t FileBytesBeforeScenes(const TQZHeader& h, QZWidth width)
{
    return Plus(SignatureBytes + HeaderBytes(width), Times(SizeEntryBytes, SizeCount(h)));
}

std::int64_t CompleteFileBytes(const TQZHeader& h, QZWidth width)
{
    return Plus(FileBytesBeforeScenes(h, width), Times(h.NScene, SceneBytes(h, width)));
}

} // namespace rv
