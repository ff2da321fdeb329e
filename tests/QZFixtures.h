/*
 * Gives tests a whole QZ file as one value that can be compared. QZContent holds the width,
 * header, size table and every scene, and the two operator== compare whole files field by field.
 * WriteQZ turns content into a file through QZWriter, and ReadQZ reads one back through QZReader,
 * so a round trip is WriteQZ, then ReadQZ, then ==.
 */
#pragma once
// Whole QZ files as values, for the file-operation tests: write one from a
// few lines of data, read one back completely, compare.
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"
#include "tests/TestSupport.h"

#include <string>
#include <vector>

namespace rv::test {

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

// The content MakeQZFile writes: sizes 1.0 + i/10, PatternScene scenes.
inline QZContent PatternContent(QZWidth width, const TQZHeader& h)
{
    // The sizes run 1.0, 1.1, 1.2, ... for SizeCount(h) entries, and the scenes are numbered 1 to
    // NScene.
    QZContent c{width, h, {}, {}};
    for (std::int64_t i = 0; i < SizeCount(h); ++i)
        c.sizes.push_back(1.0 + static_cast<double>(i) / 10);
    for (int k = 1; k <= h.NScene; ++k)
        c.scenes.push_back(PatternScene(h, k));
    return c;
}

inline void WriteQZ(const std::string& path, const QZContent& c)
{
    // Calls go in file order: the header, the size table, each scene, then finish().
    QZWriter writer(path, c.width);
    writer.writeHeader(c.header);
    writer.writeSizes(c.sizes);
    for (const SceneData& scene : c.scenes)
        writer.writeScene(scene.atoms, scene.bonds);
    writer.finish();
}

inline QZContent ReadQZ(const std::string& path)
{
    QZReader reader(path);
    // The width comes from what the reader detects in the file, so comparing with the written
    // content also checks that detection.
    QZContent c{reader.width(), reader.header(), reader.readSizes(), {}};
    for (int k = 1; k <= c.header.NScene; ++k) {
        SceneData scene;
        // readScene fills the buffers it is given, so each is sized to one scene's counts first;
        // MolType 3 with NMol 4 gives 12 atoms.
        scene.atoms.resize(static_cast<std::size_t>(AtomsPerScene(c.header)));
        scene.bonds.resize(static_cast<std::size_t>(c.header.NBond));
        reader.readScene(scene.atoms, scene.bonds);
        c.scenes.push_back(std::move(scene));
    }
    return c;
}

} // namespace rv::test
