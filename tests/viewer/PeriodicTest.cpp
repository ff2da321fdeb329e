/*
 * Tests what periodic axes do to drawing: wrapping positions into the region, splitting a bond
 * across a wall into half-bonds, adding shifted image copies, and sizing the default view to what
 * is drawn. FlatBox spans 0 to 10 in x and y and has no size in z, which the tests treat as not
 * periodic.
 */
#include "viewer/core/DrawList.h"
#include "viewer/core/SceneGeometry.h"

#include <gtest/gtest.h>

namespace rv::view {
namespace {

// x and y periodic (0..10), z of no size.
TQZHeader FlatBox()
{
    TQZHeader h;
    h.MolType = 1;
    h.NMol = 2;
    h.NBond = 1;
    h.Vlx2 = h.Vly2 = 10;
    return h;
}

TEST(Periodic, WrapMovesByWholeRegionSizesOnPeriodicAxesOnly)
{
    const Region r{{0, 0, 0}, {10, 10, 0}};
    struct {
        Vec3 in, out;
    } const cases[] = {{{12, -3, 7}, {2, 7, 7}}, {{10, 0, -4}, {0, 0, -4}}, {{-20, 35, 0}, {0, 5, 0}}, {{3, 4, 5}, {3, 4, 5}}};
    for (const auto& c : cases) {
        const Vec3 w = WrapIntoRegion(c.in, r);
        EXPECT_NEAR(w.x, c.out.x, 1e-12);
        EXPECT_NEAR(w.y, c.out.y, 1e-12);
        EXPECT_NEAR(w.z, c.out.z, 1e-12);
    }
}

TEST(Periodic, WrappedAtomsKeepTheirBondsAsHalfBondsAtTheWall)
{
    const TQZHeader h = FlatBox();
    // Coordinates are hundredths: 950 and 1050 are x 9.5 and 10.5, the second outside the region.
    const std::vector<TAtomRecord> atoms = {{1, 950, 500, 0}, {1, 1050, 500, 0}};
    const std::vector<TBondRecord> bonds = {{128, 1, 2}};
    const std::vector<double> sizes = {1};
    DrawSettings settings;
    // Without wrapping the bond stays one whole segment.
    EXPECT_EQ(BuildDrawList(h, sizes, atoms, bonds, Palette(), settings).segments.size(), 1u * DrawList::SegmentFloats);
    settings.wrap = true;
    const DrawList list = BuildDrawList(h, sizes, atoms, bonds, Palette(), settings);
    EXPECT_FLOAT_EQ(list.spheres[1].x, 0.5f);
    // Two half-bonds: 9.5 -> 10 and 0.5 -> 0.
    ASSERT_EQ(list.segments.size(), 2u * DrawList::SegmentFloats);
    // The second end's x follows the first end's x y z r g b.
    EXPECT_FLOAT_EQ(list.segments[6], 10.0f);
    // The second half-bond ends at the wall on the other side, at 0.
    EXPECT_FLOAT_EQ(list.segments[DrawList::SegmentFloats + 6], 0.0f);
}

TEST(Periodic, ImagesFollowTheAtomsShiftedAndMarked)
{
    const TQZHeader h = FlatBox();
    const std::vector<TAtomRecord> atoms = {{15, 100, 200, 0}, {12, 300, 400, 0}};
    DrawSettings settings;
    settings.images = true;
    const DrawList list = BuildDrawList(h, std::vector<double>{1}, atoms, {}, Palette(), settings);
    // z is not periodic: 3 x 3 copies.
    ASSERT_EQ(list.spheres.size(), 9u * atoms.size());
    EXPECT_EQ(list.spheres[0].colour, Palette().atom(15));
    EXPECT_EQ(list.spheres[0].image, 0);
    int shifted = 0;
    // Originals come first and copies follow in blocks of atoms.size(), so i % 2 finds a copy's
    // atom.
    for (std::size_t i = atoms.size(); i < list.spheres.size(); ++i) {
        const Sphere& s = list.spheres[i];
        const Sphere& atom = list.spheres[i % atoms.size()];
        const float dx = s.x - atom.x, dy = s.y - atom.y;
        EXPECT_TRUE((dx == 0 || dx == 10 || dx == -10) && (dy == 0 || dy == 10 || dy == -10) && (dx != 0 || dy != 0));
        EXPECT_EQ(s.z, atom.z);
        EXPECT_EQ(s.colour, atom.colour);
        EXPECT_EQ(s.image, 1);
        ++shifted;
    }
    // 18 spheres less the 2 originals leaves 16 copies, each marked image 1.
    EXPECT_EQ(shifted, 16);
}

// The default view frames what is drawn: an atom left outside the region,
// the images around it; hidden atoms do not count.
TEST(Periodic, DrawnExtentHoldsTheRegionAndEveryDrawnSphere)
{
    const TQZHeader h = FlatBox();
    const Region region = RegionOf(h);
    const std::vector<TAtomRecord> atoms = {{15, 1500, 200, 0}, {12, 300, -400, 0}};
    DrawSettings settings;
    // Size 1 reaches 0.5 past each centre: x 15 gives 15.5, y -4 gives -4.5, and z 0 gives 0.5.
    const Region unwrapped = DrawnExtent(BuildDrawList(h, std::vector<double>{1}, atoms, {}, Palette(), settings), region);
    EXPECT_DOUBLE_EQ(unwrapped.high.x, 15.5);
    EXPECT_DOUBLE_EQ(unwrapped.low.y, -4.5);
    EXPECT_DOUBLE_EQ(unwrapped.low.x, 0);
    EXPECT_DOUBLE_EQ(unwrapped.high.z, 0.5);
    settings.wrap = true;
    const Region wrapped = DrawnExtent(BuildDrawList(h, std::vector<double>{1}, atoms, {}, Palette(), settings), region);
    // Wrapping moves x 15 to 5, so the region's own edge 10 bounds x again.
    EXPECT_DOUBLE_EQ(wrapped.high.x, 10);
    settings.images = true;
    const Region images = DrawnExtent(BuildDrawList(h, std::vector<double>{1}, atoms, {}, Palette(), settings), region);
    // Copies reach a region size beyond the wrapped atoms: y -4 wraps to 6, and its copy at 16
    // extends to 16.5.
    EXPECT_LT(images.low.x, -4);
    EXPECT_GT(images.high.y, 15);
    settings = {};
    // Hiding code 15 drops the atom at x 15, so x is bounded by the region's 10 again.
    settings.hiddenCodes.set(15);
    EXPECT_DOUBLE_EQ(DrawnExtent(BuildDrawList(h, std::vector<double>{1}, atoms, {}, Palette(), settings), region).high.x, 10);
}

} // namespace
} // namespace rv::view
