#pragma once
// Whole QZ files as values: a header and scenes made from a few numbers,
// written with the writer under test, read back completely, compared.
#include "qzformat/QZRecords.h"

#include <string>
#include <vector>

namespace rv::test {

// One scene of a test file.
struct SceneData {
    std::vector<TAtomRecord> atoms;
    std::vector<TBondRecord> bonds;
};

struct QZContent {
    QZWidth width = QZWidth::QZ32;
    TQZHeader header;
    std::vector<double> sizes;
    std::vector<SceneData> scenes;
};

inline bool operator==(const SceneData& a, const SceneData& b)
{
    return a.atoms == b.atoms && a.bonds == b.bonds;
}

inline bool operator==(const QZContent& a, const QZContent& b)
{
    return a.width == b.width && a.header == b.header && a.sizes == b.sizes && a.scenes == b.scenes;
}

// A header with the given counts and fixed region and times.
TQZHeader MakeHeader(int molType, int nMol, int nBond, int nScene);

// Fills scene k (from 1) of a header: atoms and bonds made from k and the
// record index so that every scene, atom and bond differs.
SceneData PatternScene(const TQZHeader& h, int k);

// Sizes 1.0 + i/10 and PatternScene scenes.
QZContent PatternContent(QZWidth width, const TQZHeader& h);

// Writes a complete QZ file of PatternContent.
void MakeQZFile(const std::string& path, QZWidth width, const TQZHeader& h);

void WriteQZ(const std::string& path, const QZContent& c);

// Reads every scene the header counts.
QZContent ReadQZ(const std::string& path);

} // namespace rv::test
