// A trajectory made ready for a QZ file: groups, molecules, the box origin,
// scale and times, and the notices after the last scene.
#include "common/Errors.h"
#include "import/ImportedTrajectory.h"
#include "import/TrajectoryFormats.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace rv::test {
namespace {

ImportedTrajectory Open(const std::string& path, const ImportOptions& options = {})
{
    return ImportedTrajectory(OpenTrajectory(path), options);
}

// A small LAMMPS dump: one frame per entry of `frames`, each the atom lines
// after "ITEM: ATOMS <columns>", in a box from lo to hi.
std::string Dump(const std::string& columns, const std::vector<std::string>& frames, double lo = 0, double hi = 10)
{
    // Each frame appends its own head and atom lines to this text, one after another.
    std::string text;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // The announced atom count is the number of '\n' in the frame's text, so every atom line
        // must end with one.
        const auto lines = std::count(frames[f].begin(), frames[f].end(), '\n');
        // Timesteps run 100, 200, 300 by frame.
        text += "ITEM: TIMESTEP\n" + std::to_string(100 * (f + 1)) + "\nITEM: NUMBER OF ATOMS\n" +
                std::to_string(lines) + "\nITEM: BOX BOUNDS pp pp pp\n";
        for (int axis = 0; axis < 3; ++axis)
            text += std::to_string(lo) + " " + std::to_string(hi) + "\n";
        text += "ITEM: ATOMS " + columns + "\n" + frames[f];
    }
    return text;
}

TEST(ImportTrajectory, FirstGroupComesFirst)
{
    // type:2 takes ids 161 to 256, 96 atoms, into the first group; the 160 of type 1 follow.
    // Without molecules, molType stays 0.
    ImportedTrajectory t = Open(ImportFixture("lj-melt.dump"), {.group1 = "type:2"});
    EXPECT_EQ(t.molType(), 0);
    EXPECT_EQ(t.nMol1(), 96);
    EXPECT_EQ(t.nMol2(), 160);
    ASSERT_TRUE(t.nextScene());
    auto reader = OpenTrajectory(ImportFixture("lj-melt.dump"));
    Frame frame;
    ASSERT_TRUE(reader->readFrame(frame));
    EXPECT_EQ(t.scene()[0], frame.positions[160]);   // id 161, the first of type 2
    EXPECT_EQ(t.scene()[95], frame.positions[255]);  // id 256
    EXPECT_EQ(t.scene()[96], frame.positions[0]);    // id 1, the first of the rest
}

TEST(ImportTrajectory, TimesComeFromTheStepsOrTheFrames)
{
    // With dt 0.005, time0 is the first step, 400 × 0.005 = 2. dt() is the step gap, (450 − 400) ×
    // 0.005 = 0.25. The extended XYZ gives the same 2.0 and 0.25 from its own times.
    ImportedTrajectory lammps = Open(ImportFixture("lj-melt.dump"), {.dt = 0.005});
    EXPECT_EQ(lammps.time0(), 400 * 0.005);
    EXPECT_EQ(lammps.dt(), 450 * 0.005 - 400 * 0.005);
    ImportedTrajectory extended = Open(ImportFixture("lj-melt.extxyz"));
    EXPECT_EQ(extended.time0(), 2.0);
    EXPECT_EQ(extended.dt(), 0.25);
    // Frames without a time are dt apart from 0.
    ImportedTrajectory plain = Open(ImportFixture("lj-melt.xyz"), {.dt = 0.5, .box = std::array{8.0, 8.0, 8.0}});
    EXPECT_EQ(plain.time0(), 0.0);
    EXPECT_EQ(plain.dt(), 0.5);
}

// Times are the decimals the file and --dt give, not the last bits of the
// binary arithmetic that combines them.
TEST(ImportTrajectory, TimesAreTheDecimalsMeant)
{
    const std::vector<std::string> frames = {"1 1 1 1\n", "1 2 2 2\n"};
    TempDir dir;
    const std::string steps = dir.file("steps.dump");
    WriteText(steps, Dump("id x y z", frames));
    const struct {
        double dt, time0, between;
    } cases[] = {{0.0007, 0.07, 0.07}, {0.007, 0.7, 0.7}, {0.011, 1.1, 1.1}, {0.25, 25, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        ImportedTrajectory t = Open(steps, {.dt = c.dt});
        EXPECT_EQ(t.time0(), c.time0);
        EXPECT_EQ(t.dt(), c.between);
    }

    const std::string times = dir.file("times.dump");
    // Here the times come from ITEM: TIME instead, and the gap 0.0019 − 0.0015 must compare equal
    // to the literal 0.0004.
    WriteText(times, "ITEM: TIME\n0.0015\n" + Dump("id x y z", {frames[0]}) + "ITEM: TIME\n0.0019\n" +
                         Dump("id x y z", {frames[1]}));
    ImportedTrajectory t = Open(times);
    EXPECT_EQ(t.time0(), 0.0015);
    EXPECT_EQ(t.dt(), 0.0004);
}

// A dump that names its units gives its times in their unit of time; QZ
// times are in ps. LAMMPS names them in the first frame only.
TEST(ImportTrajectory, LammpsTimesInTheirUnits)
{
    const struct {
        const char* units;
        double time0, dt;
    } cases[] = {{"real", 0.025, 0.025}, {"metal", 25, 25}, {"lj", 25, 25}, {"nano", 25000, 25000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        TempDir dir;
        const std::string path = dir.file("units.dump");
        // ITEM: UNITS stands only before the first frame, and the second frame's head has no units
        // line.
        WriteText(path, fmt::format("ITEM: UNITS\n{}\nITEM: TIME\n25\n", c.units) + Dump("id x y z", {"1 1 1 1\n"}) +
                            "ITEM: TIME\n50\n" + Dump("id x y z", {"1 2 2 2\n"}));
        ImportedTrajectory t = Open(path);
        EXPECT_EQ(t.time0(), c.time0);
        EXPECT_EQ(t.dt(), c.dt);
    }
}

// Whole molecules of equal size, the first group's first.
TEST(ImportTrajectory, MoleculesBecomeQZMolecules)
{
    ImportedTrajectory water = Open(ImportFixture("spc216.gro"), {.group1 = "resname:SOL", .molecules = true});
    // With molecules on, molType is the number of atoms per molecule in these cases: 3 for water,
    // 2 and 1 below. Without molecules it is 0.
    EXPECT_EQ(water.molType(), 3);
    EXPECT_EQ(water.nMol1(), 216);
    EXPECT_EQ(water.nMol2(), 0);

    TempDir dir;
    const std::string path = dir.file("mol.dump");
    // Atoms 2 and 4 are type 2 in molecule 1; atoms 1 and 3 are type 1 in molecule 2. So type:2
    // takes all of molecule 1 and none of molecule 2.
    WriteText(path, Dump("id mol type x y z", {"1 2 1 1 1 1\n2 1 2 2 2 2\n3 2 1 3 3 3\n4 1 2 4 4 4\n"}));
    ImportedTrajectory t = Open(path, {.group1 = "type:2", .molecules = true});
    EXPECT_EQ(t.molType(), 2);
    EXPECT_EQ(t.nMol1(), 1);
    EXPECT_EQ(t.nMol2(), 1);
    ASSERT_TRUE(t.nextScene());
    // Molecule 1 (atoms 2 and 4, type 2) first, then molecule 2 (atoms 1 and 3).
    const std::vector<double> xs = {t.scene()[0][0], t.scene()[1][0], t.scene()[2][0], t.scene()[3][0]};
    EXPECT_EQ(xs, (std::vector<double>{2, 4, 1, 3}));
}

TEST(ImportTrajectory, OptionsThatDoNotFitAreRefused)
{
    TempDir dir;
    const std::string unequal = dir.file("unequal.dump");
    // The cases are built as follows. unequal has molecule 1 with 2 atoms and molecule 2 with 1.
    // single has 1 and 2. split has one molecule holding both types. loose has two mol-0 atoms
    // beside a 2-atom molecule.
    WriteText(unequal, Dump("id mol x y z", {"1 1 1 1 1\n2 1 2 2 2\n3 2 3 3 3\n"}));
    const std::string single = dir.file("single.dump");
    WriteText(single, Dump("id mol x y z", {"1 1 1 1 1\n2 2 2 2 2\n3 2 3 3 3\n"}));
    const std::string split = dir.file("split.dump");
    WriteText(split, Dump("id mol type x y z", {"1 1 1 1 1 1\n2 1 2 2 2 2\n"}));
    // LAMMPS mol 0: an atom in no molecule, a molecule of its own.
    const std::string loose = dir.file("loose.dump");
    WriteText(loose, Dump("id mol x y z", {"1 1 1 1 1\n2 1 2 2 2\n3 0 3 3 3\n4 0 4 4 4\n"}));
    // Two frames without ids, from a parallel run for all anyone knows.
    const std::string oneAtom = dir.file("one-atom.dump");
    WriteText(oneAtom, Dump("id type x y z", {"1 1 1 1 1\n"}));
    const std::string noIds = dir.file("no-ids.dump");
    // The second frame lists the two atoms in reverse order.
    WriteText(noIds, Dump("type x y z", {"1 1 1 1\n2 2 2 2\n", "2 2 2 2\n1 1 1 1\n"}));
    // Refusals name the file.
    const std::string unequalSays = "--molecules: in \"" + unequal + "\", molecule 1 has 2 atoms, molecule 2 has 1";
    const std::string splitSays = "takes only part of molecule 1 of \"" + split + "\"";
    const std::string typeSays = "--group1 type:3 takes no atom of \"" + ImportFixture("lj-melt.dump") +
                                 "\", which holds 256 atoms: ids 1-256, types 1-2.";
    const struct {
        std::string path;
        ImportOptions options;
        const char* says;
    } cases[] = {
        {unequal, {.molecules = true}, unequalSays.c_str()},
        {single, {.molecules = true}, "molecule 1 has 1 atom, molecule 2 has 2;"},
        {split, {.group1 = "type:1", .molecules = true}, splitSays.c_str()},
        {loose, {.molecules = true}, "molecule 1 has 2 atoms, atom 3 (mol 0: in no molecule) has 1"},
        {noIds, {}, "has more than one frame and no id column: a parallel run lists the atoms in a different order"},
        {noIds, {}, "Dump an id column (dump custom ... id ...), or, when every frame lists the atoms in the same "
                    "order (dump_modify sort id, or a run on one process), say so with --sorted."},
        // A selection that takes nothing says what there is to take.
        {ImportFixture("lj-melt.dump"), {.group1 = "type:3"}, typeSays.c_str()},
        {ImportFixture("lj-melt.dump"), {.group1 = "id:5000-6000"}, "takes no atom"},
        {oneAtom, {.group1 = "type:2"}, "which holds 1 atom: ids 1, types 1."},
        {ImportFixture("lj-melt.extxyz"), {.group1 = "element:O"}, "holds 256 atoms: ids 1-256, elements Ar,Kr."},
        {ImportFixture("spc216.gro"), {.group1 = "resname:WAT"}, "holds 648 atoms: ids 1-648, residue names SOL."},
        {ImportFixture("lj-melt.dump"), {.molecules = true}, "tells no molecules"},
        {ImportFixture("lj-melt.dump"), {.group1 = "resname:SOL"}, "has no residue names"},
        {ImportFixture("lj-melt.dump"), {.group1 = "element:Ar"}, "has no elements"},
        {ImportFixture("spc216.gro"), {.group1 = "type:1"}, "has no atom types; it holds 648 atoms: ids 1-648, residue names SOL."},
        {ImportFixture("lj-melt.dump"), {.group1 = "colour:red"}, "expected type:LIST"},
        {ImportFixture("lj-melt.dump"), {.group1 = "type:"}, "expected type:LIST"},
        {ImportFixture("lj-melt.xyz"), {}, "gives no box; give it with --box"},
        {ImportFixture("lj-melt.dump"), {.scale = 0}, "not a positive factor"},
    };
    // Each case must throw a Refusal containing its fragment; noIds appears twice to check two
    // parts of one message.
    for (const auto& c : cases) {
        try {
            Open(c.path, c.options);
            ADD_FAILURE() << c.says << ": not refused";
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A malformed range is a ConversionError, not a Refusal.
    EXPECT_THROW(Open(ImportFixture("lj-melt.dump"), {.group1 = "id:1-x"}), ConversionError);
}

TEST(ImportTrajectory, AtomsInNoMoleculeAreMoleculesOfTheirOwn)
{
    TempDir dir;
    const std::string path = dir.file("loose.dump");
    // All three atoms carry mol 0, so they become three molecules of one atom each. With no
    // group1, all of them fall in the first group.
    WriteText(path, Dump("id mol x y z", {"1 0 1 1 1\n2 0 2 2 2\n3 0 3 3 3\n"}));
    ImportedTrajectory t = Open(path, {.molecules = true});
    EXPECT_EQ(t.molType(), 1);
    EXPECT_EQ(t.nMol1(), 3);
}

// Without ids the order of the atoms is known only with one frame, or when
// the user vouches for it.
TEST(ImportTrajectory, AtomsWithoutIdsAreReadInFileOrderWhenThatIsSafe)
{
    TempDir dir;
    const std::string one = dir.file("one.dump");
    WriteText(one, Dump("type x y z", {"1 1 1 1\n2 2 2 2\n"}));
    // One frame without ids is accepted without --sorted.
    EXPECT_EQ(Open(one).nMol1(), 2);
    const std::string two = dir.file("two.dump");
    WriteText(two, Dump("type x y z", {"1 1 1 1\n2 2 2 2\n", "1 1 1 1\n2 2 2 2\n"}));
    // --sorted lets the two-frame file without ids give both scenes.
    ImportedTrajectory sorted = Open(two, {.sorted = true});
    EXPECT_TRUE(sorted.nextScene());
    EXPECT_TRUE(sorted.nextScene());
}

TEST(ImportTrajectory, SelectionsTakeListsAndRanges)
{
    const struct {
        const char* file;
        const char* selection;
        int firstGroup;
    } cases[] = {
        {"lj-melt.dump", "id:1-10,20,300", 11},
        {"lj-melt.dump", "type:1,2", 256},
        {"lj-melt.extxyz", "element:Kr", 96},
        {"lj-melt.extxyz", "element:Ar,Kr", 256},
        {"spc216.gro", "resname:SOL", 648},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Open(ImportFixture(c.file), {.group1 = c.selection}).nMol1(), c.firstGroup) << c.selection;
}

// A box centred on the origin stays there; any other box is moved to start
// at 0; both are scaled.
TEST(ImportTrajectory, BoxOriginAndScale)
{
    TempDir dir;
    const std::string centred = dir.file("centred.dump");
    // The box −5 to 5 has its centre at the origin, so it counts as centred.
    WriteText(centred, Dump("id x y z", {"1 -4.5 0.25 4\n"}, -5, 5));
    ImportedTrajectory a = Open(centred, {.scale = 10});
    EXPECT_TRUE(a.centred());
    // With scale 10 the region is the whole width 10 × 10 = 100, and the atom at (−4.5, 0.25, 4)
    // becomes (−45, 2.5, 40).
    EXPECT_EQ(a.regionSize(), (std::array{100.0, 100.0, 100.0}));
    ASSERT_TRUE(a.nextScene());
    EXPECT_EQ(a.scene()[0], (std::array{-45.0, 2.5, 40.0}));

    const std::string shifted = dir.file("shifted.dump");
    WriteText(shifted, Dump("id x y z", {"1 2.5 3 12\n"}, 2, 12));
    ImportedTrajectory b = Open(shifted);
    EXPECT_FALSE(b.centred());
    ASSERT_TRUE(b.nextScene());
    // The box runs from 2 to 12, so 2 is subtracted from each coordinate: (2.5, 3, 12) becomes
    // (0.5, 1, 10), with the default scale.
    EXPECT_EQ(b.scene()[0], (std::array{0.5, 1.0, 10.0}));
}

TEST(ImportTrajectory, NoticesAfterTheLastScene)
{
    ImportedTrajectory npt = Open(ImportFixture("lj-npt.dump"));
    // The closing notices are asked for only after nextScene has run out.
    while (npt.nextScene()) {
    }
    EXPECT_EQ(npt.scenesRead(), 4);
    ASSERT_EQ(npt.closingNotices(ImportTarget::QZFile).size(), 1u);
    EXPECT_NE(npt.closingNotices(ImportTarget::QZFile)[0].find(
                  "The box changed during the run: x 7.77928 to 8, y 7.77928 to 8, z 7.77928 to 8; "),
              std::string::npos)
        << npt.closingNotices(ImportTarget::QZFile)[0];

    TempDir dir;
    const std::string whole = ReadText(ImportFixture("lj-melt.dump"));
    const struct {
        std::size_t bytes;
        int kept;
        const char* says;
    } cuts[] = {
        {whole.size() - 1000, 4, "ends inside frame 5; the 4 complete frames before it were kept"},
        {whole.size() * 3 / 10, 1, "ends inside frame 2; the 1 complete frame before it was kept"},
    };
    for (const auto& c : cuts) {
        const std::string cut = dir.file("cut.dump");
        WriteText(cut, whole.substr(0, c.bytes));
        ImportedTrajectory t = Open(cut);
        while (t.nextScene()) {
        }
        EXPECT_EQ(t.scenesRead(), c.kept);
        ASSERT_EQ(t.closingNotices(ImportTarget::QZFile).size(), 1u);
        EXPECT_NE(t.closingNotices(ImportTarget::QZFile)[0].find(c.says), std::string::npos) << t.closingNotices(ImportTarget::QZFile)[0];
    }
}

// A run of later scenes passes over the frames before them unparsed: a bad
// frame there stops nothing, while their heads still give the times.
TEST(ImportTrajectory, FramesBeforeTheScenesMadeArePassedOver)
{
    TempDir dir;
    const std::string path = dir.file("bad-first.dump");
    WriteText(path, Dump("id x y z", {"1 1 1 x\n2 2 2 2\n", "1 3 3 3\n2 4 4 4\n", "1 5 5 5\n2 6 6 6\n"}));
    // Opening fails on the x in frame 1, which shows that a plain open parses the first frame's
    // positions.
    EXPECT_THROW(Open(path), FileError);
    for (const int first : {2, 3}) {
        ImportedTrajectory t(OpenTrajectory(path), {}, FramesMade{.first = first});
        // time0 is 100 and dt is 100, the first step and the step gap. These come from frame 1's
        // head even when that frame is passed over.
        EXPECT_EQ(t.time0(), 100.0);
        EXPECT_EQ(t.dt(), 100.0);
        EXPECT_EQ(t.nMol1(), 2);
        // Every frame before the first one made is passed over with passOver before nextScene is
        // called.
        for (int frame = 1; frame < first; ++frame)
            ASSERT_TRUE(t.passOver());
        ASSERT_TRUE(t.nextScene());
        // Atom 2 has x = 2 × frame number in this file, so it is 4 in frame 2 and 6 in frame 3.
        EXPECT_EQ(t.scene()[1][0], 2.0 * first);
        // Starting at frame 2 leaves frame 3 as a second scene; starting at frame 3 leaves none.
        EXPECT_EQ(t.nextScene(), first == 2);
        EXPECT_FALSE(t.nextScene());
    }
}

} // namespace
} // namespace rv::test
