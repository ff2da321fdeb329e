#pragma once
// A scene turned into the flat arrays the graphics card draws: one sphere per
// atom, one segment per bond or half-bond, the twelve edges of the region.
#include "qzformat/QZRecords.h"
#include "viewer/core/Palette.h"
#include "viewer/core/SceneGeometry.h"

#include <bitset>
#include <span>
#include <vector>

namespace rv::view {

struct DrawSettings {
    double atomScale = 0.5;  // x the size-table entry gives the radius
    bool showBonds = true;
    bool showBox = true;
    // Atoms of these colour codes are not drawn (radius 0, so the spheres
    // keep their atom numbers) and neither are bonds to them.
    std::bitset<256> hiddenCodes;
    bool wrap = false;    // atoms moved into the region by whole region sizes
    bool images = false;  // the 26 neighbouring periodic images, after the atoms
};

// Bonds are drawn this thick, relative to the atom scale.
inline constexpr double BondRadiusPerScale = 0.2;

// One atom as the graphics card reads it: 20 bytes, the colour as bytes,
// since at a million atoms the frame time follows the bytes read.
struct Sphere {
    float x, y, z, radius;
    Rgb colour;
    // A periodic image: drawn faded towards the background and only where
    // no atom of the scene itself is. Image spheres follow the scene's atoms:
    // sphere i shows atom i % atoms.
    std::uint8_t image = 0;
};
static_assert(sizeof(Sphere) == 20);

struct DrawList {
    // A segment is its two ends, each x y z r g b (colour 0-1, the same at
    // both): read as one instance of a ribbon, or as the two vertices of a line.
    static constexpr int SegmentFloats = 12;
    std::vector<Sphere> spheres;  // the scene's atoms, then their periodic images
    std::size_t atoms = 0;        // spheres before the images
    std::vector<float> segments;
    std::vector<float> boxLines;  // 24 points of x y z
    float bondRadius = 0;
};

// What the default view frames: the region and every sphere drawn (an
// unwrapped atom may lie outside the region, images lie around it).
Region DrawnExtent(const DrawList& list, const Region& region);

DrawList BuildDrawList(const TQZHeader& h, std::span<const double> sizes, std::span<const TAtomRecord> atoms,
                       std::span<const TBondRecord> bonds, const Palette& palette, const DrawSettings& settings);

} // namespace rv::view
