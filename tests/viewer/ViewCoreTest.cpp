/*
 * These tests cover the viewer's pieces that need no window: default palette colours and loading a
 * palette file, the decoding of bond codes into kind and length, legend lines, and atom radii from
 * the size table. They also cover bond segments across periodic boundaries, camera fitting,
 * orbiting, panning and zooming, and the parsing of --scenes. Each test calls free functions or
 * small value types directly and compares numbers or strings. A tolerance is used wherever
 * floating-point results are compared.
 */
#include "common/Errors.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/Camera.h"
#include "viewer/core/Legend.h"
#include "viewer/core/Palette.h"
#include "viewer/core/SceneGeometry.h"
#include "viewer/core/ViewerOptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rv::view {
namespace {

TEST(Palette, ConsoleColoursAndBondCountColours)
{
    const Palette p;
    EXPECT_EQ(p.atom(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(p.atom(1), (Rgb{0, 0, 170}));
    EXPECT_EQ(p.atom(6), (Rgb{170, 85, 0}));
    EXPECT_EQ(p.atom(12), (Rgb{255, 85, 85}));
    EXPECT_EQ(p.atom(14), (Rgb{255, 255, 85}));
    EXPECT_EQ(p.atom(15), (Rgb{255, 255, 255}));
    // Codes 1 to 15 carry one meaning in each of two groups, as these strings spell out. Code 12
    // has only a colour name.
    EXPECT_EQ(AtomCodeMeaning(15), "15 white: 0 bonds (first group) / colour 15 (second group)");
    EXPECT_EQ(AtomCodeMeaning(1), "1 blue: 4+ bonds (first group) / colour 1 (second group)");
    EXPECT_EQ(AtomCodeMeaning(12), "12 light red");
}

TEST(Palette, CodesAbove15HaveEqualLightnessAndDistinctHues)
{
    const Palette p;
    // This is a luminance with Rec. 709 weights. Every code from 16 to 255 must be within 40 of
    // code 16's value and differ from the next code, with 255 wrapping round to 16.
    const auto luma = [](Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    for (int c = 16; c < 256; ++c) {
        EXPECT_NEAR(luma(p.atom(static_cast<std::uint8_t>(c))), luma(p.atom(16)), 40) << c;
        EXPECT_NE(p.atom(static_cast<std::uint8_t>(c)), p.atom(static_cast<std::uint8_t>(c == 255 ? 16 : c + 1))) << c;
    }
}

TEST(Palette, BondKindsAndBrightnessByT)
{
    struct {
        int code;
        BondKind kind;
        int t;
    } const cases[] = {{128, BondKind::Group11, 0}, {119, BondKind::Group11, 9}, {32, BondKind::Group12, 0},
                       {23, BondKind::Group12, 9},  {16, BondKind::Group22, 0},  {7, BondKind::Group22, 9},
                       {118, BondKind::Other, 0},   {33, BondKind::Other, 0},    {255, BondKind::Other, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(BondKindOf(static_cast<std::uint8_t>(c.code)), c.kind) << c.code;
        EXPECT_EQ(BondT(static_cast<std::uint8_t>(c.code)), c.t) << c.code;
    }
    const Palette p;
    // Each kind its own hue; longer bonds darker.
    EXPECT_NE(p.bond(128), p.bond(32));
    EXPECT_NE(p.bond(32), p.bond(16));
    for (int code : {128, 32, 16}) {
        const Rgb shortest = p.bond(static_cast<std::uint8_t>(code));
        // code - 9 is the longest bond of the same kind, so its channel sum must be lower than
        // that of the shortest bond.
        const Rgb longest = p.bond(static_cast<std::uint8_t>(code - 9));
        EXPECT_GT(shortest.r + shortest.g + shortest.b, longest.r + longest.g + longest.b) << code;
    }
}

TEST(Palette, FileReplacesTheEntriesItNames)
{
    test::TempDir dir;
    const std::string path = dir.file("palette.txt");
    // The file uses # comments and blank lines, "code #rrggbb" for atoms, and "bond code #rrggbb"
    // for bonds. Spaces round fields are allowed and the hex digits may be in either case.
    test::WriteText(path, "# mine\n\n12 #102030\nbond 128 #A0b0C0\n  200   #000001  \n");
    Palette p;
    p.load(path);
    EXPECT_EQ(p.atom(12), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(p.bond(128), (Rgb{0xa0, 0xb0, 0xc0}));
    EXPECT_EQ(p.atom(200), (Rgb{0, 0, 1}));
    EXPECT_EQ(p.atom(11), Palette().atom(11));

    // The bad lines are: a short hex value, code 256 (beyond one byte), a missing #, a non-numeric
    // code, a trailing word, and a bond line without a code.
    for (const char* bad : {"12 #1020\n", "256 #102030\n", "12 102030\n", "x #102030\n", "12 #102030 extra\n",
                            "bond #102030\n"}) {
        test::WriteText(path, std::string("3 #ffffff\n") + bad);
        Palette q;
        try {
            q.load(path);
            FAIL() << bad;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ", line 2"), std::string::npos) << e.what();
        }
        // The valid first line is not applied either, so a load either takes the whole file or
        // changes nothing.
        EXPECT_EQ(q.atom(3), Palette().atom(3)) << "a bad file changes nothing";
    }
    EXPECT_THROW(p.load(dir.file("missing.txt")), FileError);
}

TEST(Legend, ListsTheCodesOfTheSceneWithCountsThenTheBondKinds)
{
    const std::vector<TAtomRecord> atoms = {{14, 0, 0, 0}, {200, 0, 0, 0}, {14, 0, 0, 0}};
    const std::vector<TBondRecord> bonds = {{8, 1, 2}, {127, 1, 3}, {255, 1, 1}, {120, 2, 3}};
    const Palette p;
    // Atom codes come first, in ascending order with their counts, then one line per bond kind
    // present. Code 255 is left out, and 127 and 120 share the 1-1 line.
    const auto legend = LegendFor(atoms, bonds, p);
    ASSERT_EQ(legend.size(), 4u);
    EXPECT_EQ(legend[0].text, "14 yellow: 1 bond (first group) / colour 14 (second group), 2 atoms");
    EXPECT_EQ(legend[0].colour, p.atom(14));
    EXPECT_EQ(legend[1].text, "code 200 (mask value), 1 atom");
    EXPECT_EQ(legend[2].text, "1-1 bonds (2), darker when longer");
    // A bond kind's legend colour is the colour of its shortest code, 128 for 1-1.
    EXPECT_EQ(legend[2].colour, p.bond(128));
    EXPECT_EQ(legend[3].text, "2-2 bonds (1), darker when longer");
}

TEST(SceneGeometry, RadiiComeFromTheSizeTableByAtomOrByMolecule)
{
    const std::vector<double> sizes = {1.0, 2.0, 3.0};
    TQZHeader h;
    h.MolType = 3;
    h.NMol = 4;
    EXPECT_DOUBLE_EQ(AtomRadius(h, sizes, 0, 0.5), 0.5);
    // This gives sizes[1] * 0.5 = 1.0 for index 4, the entry the existing comment names.
    EXPECT_DOUBLE_EQ(AtomRadius(h, sizes, 4, 0.5), 1.0);  // atom 2 of molecule 2
    h.MolType = 0;
    h.NMol = 3;
    // This gives sizes[2] * 2.0 = 6.0.
    EXPECT_DOUBLE_EQ(AtomRadius(h, sizes, 2, 2.0), 6.0);
}

TEST(SceneGeometry, BondsAcrossTheBoundaryBecomeHalfBondsToNearestImages)
{
    const Region box{{0, 0, 0}, {10, 10, 10}};
    // Coordinates run 0 to 1000 across the 10-unit region, so x = 100, 900 and 300 lie at 1, 9 and
    // 3.
    const std::vector<TAtomRecord> atoms = {{1, 100, 500, 500}, {1, 900, 500, 500}, {1, 300, 500, 500}};
    const std::vector<TBondRecord> bonds = {{120, 1, 2}, {120, 1, 3}, {255, 1, 3}, {120, 1, 4}};
    const auto segs = BondSegments(atoms, bonds, box);
    ASSERT_EQ(segs.size(), 3u);  // unused and out-of-range records left out
    // 1 -> 2 across x: from 1 towards x = 0 and from 2 towards x = 10, 1 unit each.
    EXPECT_NEAR(segs[0].from.x, 1, 1e-12);
    EXPECT_NEAR(segs[0].to.x, 0, 1e-12);
    EXPECT_NEAR(segs[1].from.x, 9, 1e-12);
    EXPECT_NEAR(segs[1].to.x, 10, 1e-12);
    EXPECT_EQ(segs[0].color, 120);
    // 1 -> 3 inside the box: one segment.
    EXPECT_NEAR(segs[2].from.x, 1, 1e-12);
    EXPECT_NEAR(segs[2].to.x, 3, 1e-12);

    // No periodic axis where the region has no size.
    const Region flat{{0, 0, 0}, {0, 0, 0}};
    // With a zero-size region, the single bond is drawn as one segment and never split.
    EXPECT_EQ(BondSegments(atoms, std::span(bonds).first(1), flat).size(), 1u);
}

// Where a world point lands in normalised device coordinates.
Vec3 Ndc(const Camera& c, Vec3 p, double aspect = 1)
{
    // The point is projected as projection × view; a coordinate outside [-1, 1] lies outside the
    // clip volume.
    return Transform(Multiply(c.projection(aspect), c.view()), p);
}

// In a wide view, a square one and a tall narrow one (a dock took the width).
TEST(Camera, FittedRegionIsInSightAlongEveryAxisInBothProjectionsAtAnyAspect)
{
    // The region's centre must land at the middle of the view, and all eight corners inside the
    // clip volume, for every aspect, projection and axis.
    const Region box{{-5, 0, 2}, {5, 20, 4}};
    for (double aspect : {1.6, 1.0, 0.35}) {
        for (bool ortho : {false, true}) {
            for (ViewAxis axis : {ViewAxis::X, ViewAxis::Y, ViewAxis::Z, ViewAxis::Iso}) {
                Camera c;
                c.setOrthographic(ortho);
                c.fit(box);
                c.viewAlong(axis);
                const Vec3 centre = Ndc(c, box.centre(), aspect);
                EXPECT_NEAR(centre.x, 0, 1e-5);
                EXPECT_NEAR(centre.y, 0, 1e-5);
                for (int corner = 0; corner < 8; ++corner) {
                    // The bits of corner choose the ends of x, y and z; for example, 5 = 0b101
                    // gives (5, 0, 4).
                    const Vec3 p{corner & 1 ? 5.0 : -5.0, corner & 2 ? 20.0 : 0.0, corner & 4 ? 4.0 : 2.0};
                    const Vec3 n = Ndc(c, p, aspect);
                    EXPECT_LE(std::abs(n.x), 1.0) << corner << " aspect " << aspect;
                    EXPECT_LE(std::abs(n.y), 1.0) << corner << " aspect " << aspect;
                    EXPECT_LE(std::abs(n.z), 1.0) << corner << " aspect " << aspect;
                }
            }
        }
    }
}

TEST(Camera, AxisViewsLookTowardsSmallerCoordinates)
{
    Camera c;
    c.fit({{0, 0, 0}, {10, 10, 10}});
    c.viewAlong(ViewAxis::Z);
    // An eye past z = 10 looks towards smaller z.
    EXPECT_GT(c.eye().z, 10);
    // x to the right, y up.
    EXPECT_GT(Ndc(c, {9, 5, 5}).x, 0);
    EXPECT_GT(Ndc(c, {5, 9, 5}).y, 0);
    // Nearer points have smaller depth.
    EXPECT_LT(Ndc(c, {5, 5, 9}).z, Ndc(c, {5, 5, 1}).z);
    c.viewAlong(ViewAxis::X);
    EXPECT_GT(c.eye().x, 10);
    EXPECT_GT(Ndc(c, {5, 5, 9}).y, 0);  // z up
}

TEST(Camera, OrbitKeepsTheTargetAndDistancePanFollowsThePointerZoomComesCloser)
{
    Camera c;
    c.fit({{0, 0, 0}, {10, 10, 10}});
    const Vec3 target = c.target();
    const double distance = c.distance();
    c.orbit(120, -45);
    // Orbiting moves the eye on a sphere round the target, so the distance to the target must not
    // change.
    EXPECT_NEAR(Length(c.eye() - target), distance, 1e-9);
    EXPECT_NEAR(Dot(c.right(), c.up()), 0, 1e-12);
    // right, up and back must stay perpendicular, with right × up = back, so the frame does not
    // drift or flip.
    EXPECT_NEAR(Length(Cross(c.right(), c.up()) - c.back()), 0, 1e-12);

    // A point under the pointer stays under it: 100 px of a 400 px high view.
    c.viewAlong(ViewAxis::Z);
    c.setOrthographic(true);
    const Vec3 before = Ndc(c, target);
    // 100 px of a 400 px high view is a quarter of the height. The NDC range spans 2 units, so the
    // target moves 0.25 × 2 = 0.5.
    c.pan(100, 0, 400, 400);
    EXPECT_NEAR(Ndc(c, target).x - before.x, 0.5, 1e-6);

    c.zoom(3);
    // Each zoom step multiplies the distance by 0.9, so three steps give 0.729 times the distance.
    EXPECT_NEAR(c.distance(), distance * std::pow(0.9, 3), 1e-9);
}

// qzview reads --scenes by the grammar of every range (common/RangeText.h),
// so it takes what qztool takes.
TEST(ViewerOptions, ScenesReadByTheSharedRangeGrammar)
{
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> want;
    } cases[] = {
        {"2-3", std::pair{2, 3}}, {" 2-3", std::pair{2, 3}}, {"+2-3", std::pair{2, 3}},
        {"2- 3", std::pair{2, 3}}, {"3-2", std::nullopt},   {"2-3x", std::nullopt},
    };
    for (const auto& c : cases) {
        // Six arguments are passed; --render with an output file comes before --scenes.
        const char* argv[] = {"qzview", "a.qz", "--render", "a.png", "--scenes", c.text};
        int exitCode = -1;
        const std::optional<ViewerOptions> o = ParseViewerOptions(6, argv, exitCode);
        // A leading space or plus sign and a space after the dash are accepted. A reversed range
        // or trailing text is refused, and a refusal leaves exitCode set to ExitUsage.
        ASSERT_EQ(o.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (o)
            EXPECT_EQ(o->scenes, c.want) << '"' << c.text << '"';
        else
            EXPECT_EQ(exitCode, ExitUsage) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace rv::view
