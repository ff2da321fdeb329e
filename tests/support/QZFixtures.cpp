/*
 * Builds, writes and reads whole QZ files for round-trip tests. MakeHeader fixes the region and
 * times around the given counts, and PatternScene and PatternContent derive every record from its
 * index. WriteQZ drives QZWriter as header, sizes, scenes, finish, and ReadQZ reads back in that
 * same order.
 */
#include "tests/support/QZFixtures.h"

#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

namespace rv::test {

TQZHeader MakeHeader(int molType, int nMol, int nBond, int nScene)
{
    TQZHeader h;
    h.MolType = molType;
    h.NMol = nMol;
    h.NBond = nBond;
    h.NScene = nScene;
    h.Vlx1 = -15;
    h.Vlx2 = 15;
    h.Vly1 = 0;
    h.Vly2 = 30.5;
    h.Vlz1 = -1.25;
    h.Vlz2 = 40;
    h.Time0 = 5.5;
    h.Dt = 0.002;
    return h;
}

SceneData PatternScene(const TQZHeader& h, int k)
{
    SceneData scene;
    scene.atoms.resize(static_cast<std::size_t>(AtomsPerScene(h)));
    for (std::size_t i = 0; i < scene.atoms.size(); ++i) {
        const int n = static_cast<int>(i);
        // Scene k and index n are mixed so records differ: k = 2, n = 3 gives colour 5 and values
        // 203, -103, 19.
        scene.atoms[i] = {static_cast<std::uint8_t>((k + n) % 16), 100 * k + n, -50 * k - n, 7 * n - k};
    }
    scene.bonds.resize(static_cast<std::size_t>(h.NBond));
    for (std::size_t i = 0; i < scene.bonds.size(); ++i) {
        const int n = static_cast<int>(i);
        // The last record of each scene is unused.
        const bool used = i + 1 < scene.bonds.size();
        // Used colours cycle 120 to 127 by index, and the last fields are n+1 and n+k+1, so scene
        // 1 gives 1,2 then 2,3.
        scene.bonds[i] = {static_cast<std::uint8_t>(used ? 120 + n % 8 : UnusedBondColor), n + 1, n + k + 1};
    }
    return scene;
}

QZContent PatternContent(QZWidth width, const TQZHeader& h)
{
    QZContent c{width, h, {}, {}};
    // The counter is 64-bit like SizeCount, and sizes run 1.0, 1.1, 1.2 and on.
    for (std::int64_t i = 0; i < SizeCount(h); ++i)
        c.sizes.push_back(1.0 + static_cast<double>(i) / 10);
    for (int k = 1; k <= h.NScene; ++k)
        c.scenes.push_back(PatternScene(h, k));
    return c;
}

void MakeQZFile(const std::string& path, QZWidth width, const TQZHeader& h)
{
    WriteQZ(path, PatternContent(width, h));
}

void WriteQZ(const std::string& path, const QZContent& c)
{
    QZWriter writer(path, c.width);
    writer.writeHeader(c.header);
    writer.writeSizes(c.sizes);
    for (const SceneData& scene : c.scenes)
        writer.writeScene(scene.atoms, scene.bonds);
    writer.finish();
}

QZContent ReadQZ(const std::string& path)
{
    QZReader reader(path);
    // Braced initialisation runs left to right, so readSizes comes after the header and before any
    // scene.
    QZContent c{reader.width(), reader.header(), reader.readSizes(), {}};
    for (int k = 1; k <= c.header.NScene; ++k) {
        SceneData scene;
        // readScene fills vectors sized from the header, so each is sized before the call.
        scene.atoms.resize(static_cast<std::size_t>(AtomsPerScene(c.header)));
        scene.bonds.resize(static_cast<std::size_t>(c.header.NBond));
        reader.readScene(scene.atoms, scene.bonds);
        c.scenes.push_back(std::move(scene));
    }
    return c;
}

} // namespace rv::test
