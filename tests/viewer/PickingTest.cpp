/*
 * Checks the viewer's picking and description helpers against answers that follow from each scene.
 * PickRay turns a pixel into a ray through a camera, and PickSphere returns the index of the first
 * sphere that ray hits, or -1. AtomDistance measures across the periodic region, and DescribeAtom,
 * DescribeDistance and MoleculeOf give the text and numbering shown for a picked atom. The last
 * test builds a DrawList with one colour code hidden and checks three things: the hidden atoms
 * keep their slots, bonds to them are dropped, and they cannot be picked.
 */
#include "viewer/core/AtomDescription.h"
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"
#include "viewer/core/Picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace rv::view {
namespace {

constexpr int Width = 800, Height = 600;

// Frames the region 0..10 on each axis and looks down z, so the middle of the picture lies over x
// = y = 5 in either projection.
Camera AlongZ(bool orthographic)
{
    Camera c;
    c.fit({{0, 0, 0}, {10, 10, 10}});
    c.viewAlong(ViewAxis::Z);
    c.setOrthographic(orthographic);
    return c;
}

TEST(Picking, NearestSphereWinsOverOneBehindIt)
{
    for (bool ortho : {false, true}) {
        const Camera camera = AlongZ(ortho);
        // Looking down from +z: the sphere at z 8 hides the one at z 2.
        std::vector<Sphere> spheres = {{5, 5, 2, 1, {}}, {5, 5, 8, 1, {}}, {1, 1, 5, 0.5f, {}}};
        // The centre of an 800x600 picture is pixel (400, 300), whose ray passes down x = y = 5,
        // through both of the first two spheres.
        const Ray centre = PickRay(camera, Width / 2.0, Height / 2.0, Width, Height);
        EXPECT_EQ(PickSphere(centre, spheres), 1) << ortho;
        // A sphere of radius 0 is how a hidden atom is stored (see the last test), so PickSphere
        // must pass over it and return the sphere behind.
        spheres[1].radius = 0;  // hidden: the one behind shows through
        EXPECT_EQ(PickSphere(centre, spheres), 0) << ortho;
        // The ray through pixel (2, 2) misses all three spheres, so the result is -1.
        EXPECT_EQ(PickSphere(PickRay(camera, 2, 2, Width, Height), spheres), -1) << ortho;
    }
}

TEST(Picking, PixelOfEachCentreUnderTheCameraPicksThatSphere)
{
    // Pixels come from the very matrices the spheres are drawn with, after
    // the camera was turned, moved and brought closer.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0, 10);
    std::vector<Sphere> spheres(40);
    for (Sphere& s : spheres)
        s = {coordinate(random), coordinate(random), coordinate(random), 0.05f, {}};
    // A wide view and a tall one (the field of view then spans the width).
    for (const auto& [width, height] : {std::pair{Width, Height}, std::pair{300, 700}}) {
        for (bool ortho : {false, true}) {
            Camera camera = AlongZ(ortho);
            camera.orbit(37, -21);
            camera.pan(15, 8, width, height);
            camera.zoom(1.5);
            // Projection times view maps a world point to normalised device coordinates; the
            // aspect is width / height, so the 300x700 case gives a tall picture.
            const Mat4 m = Multiply(camera.projection(double(width) / height), camera.view());
            for (std::size_t i = 0; i < spheres.size(); ++i) {
                const Vec3 ndc = Transform(m, {spheres[i].x, spheres[i].y, spheres[i].z});
                // A centre outside -1..1 is off screen and has no pixel to click.
                if (std::abs(ndc.x) > 1 || std::abs(ndc.y) > 1)
                    continue;
                // NDC to pixels: x from -1..1 to 0..width, and y flipped because rows grow
                // downward; NDC (0, 0) in 800x600 gives (400, 300).
                const double px = (ndc.x + 1) / 2 * width, py = (1 - ndc.y) / 2 * height;
                // The ray back through that pixel must find sphere i itself, which ties PickRay to
                // the matrices used for drawing.
                EXPECT_EQ(PickSphere(PickRay(camera, px, py, width, height), spheres), std::int64_t(i)) << ortho;
            }
        }
    }
}

TEST(MinimumImage, DistancesAcrossThePeriodicRegion)
{
    // x 0..10, y 0..20 periodic; z of no size, so not periodic.
    TQZHeader h;
    h.MolType = 1;
    h.NMol = 2;
    h.Vlx2 = 10;
    h.Vly2 = 20;
    struct {
        Vec3 a, b;
        double distance;
    } const cases[] = {
        {{1, 1, 0}, {2, 1, 0}, 1},                      // inside
        {{1, 1, 0}, {9, 1, 0}, 2},                      // across x
        {{0.5, 0.5, 0}, {9.5, 19.5, 0}, std::sqrt(2)},  // across a corner
        {{1, 1, 0}, {1, 1, 7}, 7},                      // z is not periodic
        {{1, 2, 0}, {1, 17, 0}, 5},                     // across y, 15 the long way
        {{0, 0, 0}, {5, 0, 0}, 5},                      // half the box either way
    };
    for (const auto& c : cases) {
        const auto at = [](Vec3 p) {
            // Coordinates are stored as whole hundredths, so 9.5 becomes 950 and the distances
            // below stay exact to 1e-9.
            return TAtomRecord{0, int(std::lround(p.x * 100)), int(std::lround(p.y * 100)), int(std::lround(p.z * 100))};
        };
        const std::vector<TAtomRecord> atoms = {at(c.a), at(c.b)};
        EXPECT_NEAR(AtomDistance(h, atoms, 0, 1), c.distance, 1e-9) << c.b.x << " " << c.b.y << " " << c.b.z;
        // Swapping the two atoms must give the same distance.
        EXPECT_NEAR(AtomDistance(h, atoms, 1, 0), c.distance, 1e-9);
    }
}

struct TwoMolecules : testing::Test {
    TQZHeader h = [] {
        TQZHeader header;
        header.MolType = 3;
        header.NMol = 2;
        header.NBond = 4;
        header.Vlx2 = header.Vly2 = header.Vlz2 = 10;
        return header;
    }();
    // Each record is colour, then x, y, z in hundredths: {14, 150, 200, -25} is shown as (1.50,
    // 2.00, -0.25).
    std::vector<TAtomRecord> atoms = {{15, 100, 100, 100}, {14, 150, 200, -25}, {10, 300, 300, 300},
                                      {12, 900, 900, 900}, {14, 950, 900, 900}, {12, 100, 900, 900}};
    // Atom numbers in bonds count from 1; the UnusedBondColor slot is left out of every
    // description below.
    std::vector<TBondRecord> bonds = {{128, 1, 2}, {30, 2, 3}, {UnusedBondColor, 3, 1}, {16, 4, 5}};
};

TEST_F(TwoMolecules, DescriptionNamesMoleculeColourPlaceAndBonds)
{
    EXPECT_EQ(DescribeAtom(h, atoms, bonds, 1),
              "Atom 2, molecule 1: colour 14 yellow: 1 bond (first group) / colour 14 (second group); at (1.50, 2.00, -0.25); "
              "bonds of molecule 1: 1-2 1-1 bond (t 0), 2-3 1-2 bond (t 2)");
    EXPECT_EQ(DescribeAtom(h, atoms, bonds, 5),
              "Atom 6, molecule 2: colour 12 light red; at (1.00, 9.00, 9.00); bonds of molecule 2: 4-5 2-2 bond (t 0)");
    // The last argument lists one bond and counts the rest as "and 1 more".
    EXPECT_EQ(DescribeAtom(h, atoms, bonds, 0, 1),
              "Atom 1, molecule 1: colour 15 white: 0 bonds (first group) / colour 15 (second group); at (1.00, 1.00, 1.00); "
              "bonds of molecule 1: 1-2 1-1 bond (t 0) and 1 more");
    // Marking molecule 2's only bond unused leaves it with none to list.
    bonds[3].Color = UnusedBondColor;
    EXPECT_EQ(DescribeAtom(h, atoms, bonds, 3),
              "Atom 4, molecule 2: colour 12 light red; at (9.00, 9.00, 9.00); molecule 2 has no bonds in this scene");
    // (1, 1, 1) and (9, 9, 9) are 8 apart on each axis, 2 across the wall of 10, so the distance
    // is sqrt(12) = 3.464.
    EXPECT_EQ(DescribeDistance(h, atoms, 0, 3), "Atoms 1 and 4: distance 3.464 (nearest image)");
}

TEST_F(TwoMolecules, SingleAtomsAreTheirOwnMolecules)
{
    h.MolType = 0;
    h.NMol = 6;
    // Atom index 4 counts from 0 and molecules from 1, so with one atom a molecule it is molecule
    // 5.
    EXPECT_EQ(MoleculeOf(h, 4), 5);
    EXPECT_EQ(DescribeAtom(h, atoms, bonds, 2),
              "Atom 3, molecule 3: colour 10 light green: 2 bonds (first group) / colour 10 (second group); at (3.00, 3.00, 3.00); "
              "bonds of molecule 3: 2-3 1-2 bond (t 2)");
}

TEST_F(TwoMolecules, HiddenCodesHideTheirAtomsAndBondsToThem)
{
    const std::vector<double> sizes = {1, 1, 1};
    DrawSettings settings;
    const Palette palette;
    // The segment count with nothing hidden, to compare against.
    const std::size_t allSegments = BuildDrawList(h, sizes, atoms, bonds, palette, settings).segments.size();
    settings.hiddenCodes.set(14);
    const DrawList list = BuildDrawList(h, sizes, atoms, bonds, palette, settings);
    // Hidden atoms keep their slots, so sphere index still equals atom index, which is what
    // PickSphere's answer is read as.
    ASSERT_EQ(list.spheres.size(), atoms.size());  // atom numbers stay
    for (std::size_t i = 0; i < atoms.size(); ++i)
        EXPECT_EQ(list.spheres[i].radius > 0, atoms[i].Color != 14) << i;
    // All three used bonds touch a yellow atom (2 or 5).
    EXPECT_EQ(allSegments, 3u * DrawList::SegmentFloats);
    EXPECT_TRUE(list.segments.empty());
    // A hidden atom cannot be picked: the ray through atom 2 finds nothing.
    const Ray down{{1.5, 2.0, 20}, {0, 0, -1}};
    EXPECT_EQ(PickSphere(down, list.spheres), -1);
    settings.hiddenCodes.reset();
    EXPECT_EQ(PickSphere(down, BuildDrawList(h, sizes, atoms, bonds, palette, settings).spheres), 1);
}

} // namespace
} // namespace rv::view
