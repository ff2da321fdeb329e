#pragma once
// A scene as the viewer meets it in a liquid: dimers at random places and
// orientations in a cube at the density of a Lennard-Jones melt (0.85 atoms
// per unit^3), each with its bond, atoms of size 1. The same N always gives
// the same scene.
#include "qzformat/QZRecords.h"
#include "qzformat/QZWriter.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace rv::bench {

struct ViewerScene {
    TQZHeader header;
    std::vector<double> sizes{1.0, 1.0};
    std::vector<TAtomRecord> atoms;
    std::vector<TBondRecord> bonds;
};

inline ViewerScene MakeViewerScene(int atoms)
{
    ViewerScene s;
    const int dimers = atoms / 2;
    const double side = std::cbrt(2.0 * dimers / 0.85);
    s.header.MolType = 2;
    s.header.NMol = dimers;
    s.header.NBond = dimers;
    s.header.NScene = 1;
    s.header.Vlx2 = s.header.Vly2 = s.header.Vlz2 = side;
    s.header.Dt = 1;
    std::mt19937 rng(static_cast<unsigned>(atoms));
    std::uniform_real_distribution<double> place(0, side), turn(-1, 1);
    const auto hundredths = [](double x) { return static_cast<std::int32_t>(x * 100); };
    for (int i = 0; i < dimers; ++i) {
        const double x = place(rng), y = place(rng), z = place(rng);
        double dx = turn(rng), dy = turn(rng), dz = turn(rng);
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz) + 1e-9;
        dx /= l, dy /= l, dz /= l;
        const auto colour = static_cast<std::uint8_t>(i % 16);
        s.atoms.push_back({colour, hundredths(x), hundredths(y), hundredths(z)});
        s.atoms.push_back({colour, hundredths(x + dx), hundredths(y + dy), hundredths(z + dz)});
        s.bonds.push_back({static_cast<std::uint8_t>(128 - i % 10), 2 * i + 1, 2 * i + 2});
    }
    return s;
}

inline void WriteViewerScene(const std::string& path, const ViewerScene& s)
{
    QZWriter writer(path, QZWidth::QZ32);
    writer.writeHeader(s.header);
    writer.writeSizes(s.sizes);
    writer.writeScene(s.atoms, s.bonds);
    writer.finish();
}

} // namespace rv::bench
