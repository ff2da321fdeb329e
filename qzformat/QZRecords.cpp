#include "qzformat/QZRecords.h"

namespace rv {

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
    return AtomsPerScene(h) * AtomRecordBytes(width) + std::int64_t{h.NBond} * BondRecordBytes(width);
}

std::int64_t FileBytesBeforeScenes(const TQZHeader& h, QZWidth width)
{
    return SignatureBytes + HeaderBytes(width) + SizeEntryBytes * SizeCount(h);
}

std::int64_t CompleteFileBytes(const TQZHeader& h, QZWidth width)
{
    return FileBytesBeforeScenes(h, width) + std::int64_t{h.NScene} * SceneBytes(h, width);
}

} // namespace rv
