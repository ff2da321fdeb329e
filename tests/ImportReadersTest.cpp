// The trajectory readers on real files: what each format gives frame by
// frame, the files they refuse, and files that end inside a frame.
#include "common/Errors.h"
#include "import/OpenTrajectory.h"
#include "import/Trajectory.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rv::test {
namespace {

std::vector<Frame> ReadAll(TrajectoryReader& reader)
{
    std::vector<Frame> frames;
    Frame frame;
    while (reader.readFrame(frame))
        frames.push_back(frame);
    return frames;
}

std::vector<Frame> ReadAll(const std::string& path, TrajectoryFormat format)
{
    auto reader = OpenTrajectory(path, format);
    return ReadAll(*reader);
}

TEST(ImportReaders, LammpsCustomDumpPutsAtomsInIdOrder)
{
    auto reader = OpenTrajectory(ImportFixture("lj-melt.dump"), TrajectoryFormat::LammpsDump);
    const std::vector<Frame> frames = ReadAll(*reader);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_FALSE(reader->endedInsideFrame());
    const AtomTable& atoms = reader->atoms();
    ASSERT_EQ(atoms.size(), 256u);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_EQ(atoms.ids[i], static_cast<int>(i) + 1);
        EXPECT_EQ(atoms.types[i], i < 160 ? 1 : 2) << "id " << i + 1;
    }
    EXPECT_TRUE(atoms.elements.empty());
    // The dump's first atom line is "99 1 1.25466 0.955193 1.33837".
    EXPECT_EQ(frames[0].positions[98], (std::array<double, 3>{1.25466, 0.955193, 1.33837}));
    EXPECT_EQ(frames[0].time, 400.0);
    EXPECT_EQ(frames[4].time, 600.0);
    EXPECT_EQ(frames[0].box, (Box{{0, 0, 0}, {8, 8, 8}}));
}

// The same run written four ways gives the same positions.
TEST(ImportReaders, EveryFormOfTheRunAgrees)
{
    const std::vector<Frame> custom = ReadAll(ImportFixture("lj-melt.dump"), TrajectoryFormat::LammpsDump);
    const std::vector<Frame> scaled = ReadAll(ImportFixture("lj-melt-atom.dump"), TrajectoryFormat::LammpsDump);
    const std::vector<Frame> extended = ReadAll(ImportFixture("lj-melt.extxyz"), TrajectoryFormat::Xyz);
    const std::vector<Frame> plain = ReadAll(ImportFixture("lj-melt.xyz"), TrajectoryFormat::Xyz);
    ASSERT_EQ(scaled.size(), custom.size());
    ASSERT_EQ(extended.size(), custom.size());
    ASSERT_EQ(plain.size(), custom.size());
    for (std::size_t f = 0; f < custom.size(); ++f) {
        for (std::size_t i = 0; i < 256; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                const double x = custom[f].positions[i][axis];
                // both keep 6 significant digits, xs of a box 8 wide
                EXPECT_NEAR(scaled[f].positions[i][axis], x, 5e-5) << "frame " << f + 1 << " atom " << i + 1;
                EXPECT_EQ(extended[f].positions[i][axis], x);
                EXPECT_NEAR(plain[f].positions[i][axis], x, 1e-5);
            }
        }
        EXPECT_EQ(extended[f].box, custom[f].box);
        EXPECT_FALSE(plain[f].box.has_value());
        EXPECT_FALSE(plain[f].time.has_value());
    }
    EXPECT_EQ(extended[0].time, 2.0);
}

TEST(ImportReaders, XyzGivesSpecies)
{
    auto reader = OpenTrajectory(ImportFixture("lj-melt.extxyz"), TrajectoryFormat::Xyz);
    Frame frame;
    ASSERT_TRUE(reader->readFrame(frame));
    const AtomTable& atoms = reader->atoms();
    EXPECT_EQ(atoms.elements.front(), "Ar");
    EXPECT_EQ(atoms.elements.back(), "Kr");
    EXPECT_EQ(atoms.ids.back(), 256);
    EXPECT_TRUE(atoms.types.empty());
}

TEST(ImportReaders, GroGivesResiduesAndTheBox)
{
    auto reader = OpenTrajectory(ImportFixture("spc216.gro"), TrajectoryFormat::Gro);
    const std::vector<Frame> frames = ReadAll(*reader);
    ASSERT_EQ(frames.size(), 1u);
    const AtomTable& atoms = reader->atoms();
    ASSERT_EQ(atoms.size(), 648u);
    EXPECT_EQ(atoms.molecules[0], 1);
    EXPECT_EQ(atoms.molecules[2], 1);
    EXPECT_EQ(atoms.molecules[3], 2);
    EXPECT_EQ(atoms.molecules.back(), 216);
    EXPECT_EQ(atoms.resnames.back(), "SOL");
    EXPECT_EQ(frames[0].positions[0], (std::array<double, 3>{0.23, 0.628, 0.113}));
    EXPECT_EQ(frames[0].box, (Box{{0, 0, 0}, {1.86206, 1.86206, 1.86206}}));
    EXPECT_FALSE(frames[0].time.has_value());
}

// Columns as wide as their decimals ask, and the time in the title.
TEST(ImportReaders, GroFramesWithTimesAndWiderColumns)
{
    TempDir dir;
    const std::string path = dir.file("two.gro");
    WriteText(path, "Water t=   0.50000 step= 10\n"
                    "    2\n"
                    "    1SOL     OW    1   0.12345  -1.00000  12.50000\n"
                    "    1SOL    HW1    2   0.20000   0.30000   0.40000\n"
                    "   3.00000   3.00000   3.00000\n"
                    "Water t=   1.50000 step= 30\n"
                    "    2\n"
                    "    1SOL     OW    1   0.22345  -1.10000  12.60000\n"
                    "    1SOL    HW1    2   0.30000   0.40000   0.50000\n"
                    "   3.10000   3.00000   3.00000\n");
    const std::vector<Frame> frames = ReadAll(path, TrajectoryFormat::Gro);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].positions[0], (std::array<double, 3>{0.12345, -1.0, 12.5}));
    EXPECT_EQ(frames[1].time, 1.5);
    EXPECT_EQ(frames[1].box->hi[0], 3.1);
}

// Each broken file is refused with a message that names it, the frame and the fault.
TEST(ImportReaders, BrokenFilesAreRefused)
{
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"truncated-frame.dump", "frame 2, line 521: the frame ends after 246 atom lines"},
        {"truncated-frame.gro", "frame 1, line 632"},
        {"missing-column.dump", "no complete set of position columns"},
        {"missing-column.extxyz", "the atom line holds 3 values where 5 are expected"},
        {"triclinic.dump", "triclinic"},
        {"triclinic.extxyz", "triclinic"},
        {"triclinic.gro", "triclinic"},
        {"changed-count.dump", "frame 2, line 274: the frame has 255 atoms, the first frame has 256"},
        {"changed-count.extxyz", "frame 2, line 260: the frame has 255 atoms"},
        {"not-a-number.dump", "line 21: 'nan' is not a number"},
        {"not-a-number.gro", "line 6: 'x.abc' is not a number"},
    };
    for (const auto& c : cases) {
        const std::string path = ImportFixture(std::string("broken/") + c.file);
        try {
            ReadAll(path, DetectFormat(path));
            ADD_FAILURE() << c.file << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(ImportReaders, LammpsIdsMustStayTheSame)
{
    TempDir dir;
    const std::string head = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 1\n0 1\n0 1\n"
                             "ITEM: ATOMS id x y z\n";
    const struct {
        const char* secondFrame;
        const char* says;
    } cases[] = {
        {"1 0.1 0.1 0.1\n3 0.2 0.2 0.2\n", "atom id 3 is not in the first frame"},
        {"2 0.1 0.1 0.1\n2 0.2 0.2 0.2\n", "atom id 2 appears twice"},
        {"1 0.1 0.1\n2 0.2 0.2 0.2\n", "the line holds 3 values, the ATOMS line names 4"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("ids.dump");
        WriteText(path, head + "1 0.5 0.5 0.5\n2 0.6 0.6 0.6\n" + head + c.secondFrame);
        EXPECT_THROW(
            {
                try {
                    ReadAll(path, TrajectoryFormat::LammpsDump);
                } catch (const FileError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
                    throw;
                }
            },
            FileError);
    }
}

// A file cut inside its last frame keeps the frames before it, and counting
// the frames agrees with reading them.
TEST(ImportReaders, FileEndingInsideAFrameKeepsTheCompleteFrames)
{
    TempDir dir;
    const struct {
        const char* fixture;
        TrajectoryFormat format;
        int frames;
    } cases[] = {
        {"lj-melt.dump", TrajectoryFormat::LammpsDump, 5},
        {"lj-melt.extxyz", TrajectoryFormat::Xyz, 5},
        {"lj-npt.dump", TrajectoryFormat::LammpsDump, 4},
        {"spc216.gro", TrajectoryFormat::Gro, 1},
    };
    for (const auto& c : cases) {
        const std::string whole = ReadText(ImportFixture(c.fixture));
        const FrameCount count = CountFrames(ImportFixture(c.fixture), c.format);
        EXPECT_EQ(count.complete, c.frames) << c.fixture;
        EXPECT_FALSE(count.endsInsideFrame);

        const std::string cut = dir.file("cut");
        WriteText(cut, whole.substr(0, whole.size() - 100));
        auto reader = OpenTrajectory(cut, c.format);
        EXPECT_EQ(ReadAll(*reader).size(), static_cast<std::size_t>(c.frames - 1)) << c.fixture;
        EXPECT_TRUE(reader->endedInsideFrame()) << c.fixture;
        const FrameCount cutCount = CountFrames(cut, c.format);
        EXPECT_EQ(cutCount.complete, c.frames - 1) << c.fixture;
        EXPECT_TRUE(cutCount.endsInsideFrame) << c.fixture;
    }
}

TEST(ImportReaders, FormatIsToldByContent)
{
    TempDir dir;
    const struct {
        const char* fixture;
        TrajectoryFormat format;
    } cases[] = {
        {"lj-melt.dump", TrajectoryFormat::LammpsDump},
        {"lj-melt-atom.dump", TrajectoryFormat::LammpsDump},
        {"lj-melt.xyz", TrajectoryFormat::Xyz},
        {"lj-melt.extxyz", TrajectoryFormat::Xyz},
        {"spc216.gro", TrajectoryFormat::Gro},
    };
    for (const auto& c : cases) {
        // Not by the name: the copies have none that tells.
        const std::string copy = dir.file("trajectory.txt");
        WriteText(copy, ReadText(ImportFixture(c.fixture)));
        EXPECT_EQ(DetectFormat(copy), c.format) << c.fixture;
    }
    const std::string other = dir.file("other.txt");
    WriteText(other, "hello\nworld\n");
    EXPECT_THROW(DetectFormat(other), Refusal);
    WriteText(other, "");
    EXPECT_THROW(DetectFormat(other), Refusal);
    EXPECT_THROW(DetectFormat(dir.file("missing")), FileError);
}

} // namespace
} // namespace rv::test
