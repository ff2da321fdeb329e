// The trajectory readers on real files: what each format gives frame by
// frame, the files they refuse, and files that end inside a frame.
#include "common/Errors.h"
#include "import/Trajectory.h"
#include "import/TrajectoryFormats.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rv::test {
namespace {

// The same Frame is filled on every call and copied into the vector each time. readFrame returns
// false at the end of the file, and also when the file ends inside a frame. Errors reach the
// caller as exceptions.
std::vector<Frame> ReadAll(TrajectoryReader& reader)
{
    std::vector<Frame> frames;
    Frame frame;
    while (reader.readFrame(frame))
        frames.push_back(frame);
    return frames;
}

// The format is named explicitly through FormatNamed, so content detection plays no part. The
// reader is destroyed on return, so tests that need atoms() use the first overload.
std::vector<Frame> ReadAll(const std::string& path, std::string_view format)
{
    auto reader = FormatNamed(format)->open(path);
    return ReadAll(*reader);
}

TEST(ImportReaders, LammpsCustomDumpPutsAtomsInIdOrder)
{
    auto reader = FormatNamed("lammps")->open(ImportFixture("lj-melt.dump"));
    const std::vector<Frame> frames = ReadAll(*reader);
    // The fixture holds 5 frames of 256 atoms, steps 400 to 600 in steps of 50.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_FALSE(reader->endedInsideFrame());
    const AtomTable& atoms = reader->atoms();
    ASSERT_EQ(atoms.size(), 256u);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_EQ(atoms.ids[i], static_cast<int>(i) + 1);
        // Ids 1 to 160 are type 1 and ids 161 to 256 are type 2: 96 atoms of the second type.
        EXPECT_EQ(atoms.types[i], i < 160 ? 1 : 2) << "id " << i + 1;
    }
    // A LAMMPS dump carries types but no element names, so elements stays empty.
    EXPECT_TRUE(atoms.elements.empty());
    // The dump's first atom line is "99 1 1.25466 0.955193 1.33837".
    EXPECT_EQ(frames[0].positions[98], (std::array<double, 3>{1.25466, 0.955193, 1.33837}));
    EXPECT_EQ(frames[0].step, 400.0);
    EXPECT_EQ(frames[4].step, 600.0);
    EXPECT_EQ(frames[0].box, (Box{{0, 0, 0}, {8, 8, 8}}));
}

// The same run written four ways gives the same positions.
TEST(ImportReaders, EveryFormOfTheRunAgrees)
{
    // Four files hold the same run: the custom dump with x y z, a dump with scaled coordinates, an
    // extended XYZ and a plain XYZ; each is read with its format named.
    const std::vector<Frame> custom = ReadAll(ImportFixture("lj-melt.dump"), "lammps");
    const std::vector<Frame> scaled = ReadAll(ImportFixture("lj-melt-atom.dump"), "lammps");
    const std::vector<Frame> extended = ReadAll(ImportFixture("lj-melt.extxyz"), "xyz");
    const std::vector<Frame> plain = ReadAll(ImportFixture("lj-melt.xyz"), "xyz");
    ASSERT_EQ(scaled.size(), custom.size());
    ASSERT_EQ(extended.size(), custom.size());
    ASSERT_EQ(plain.size(), custom.size());
    for (std::size_t f = 0; f < custom.size(); ++f) {
        for (std::size_t i = 0; i < 256; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                const double x = custom[f].positions[i][axis];
                // both keep 6 significant digits, xs of a box 8 wide
                EXPECT_NEAR(scaled[f].positions[i][axis], x, 5e-5) << "frame " << f + 1 << " atom " << i + 1;
                // The extended XYZ must match the custom dump exactly, so it carries the same
                // decimals. The plain XYZ only has to agree within 1e-5.
                EXPECT_EQ(extended[f].positions[i][axis], x);
                EXPECT_NEAR(plain[f].positions[i][axis], x, 1e-5);
            }
        }
        EXPECT_EQ(extended[f].box, custom[f].box);
        // A plain XYZ frame gives neither a box nor a time, which is why importing one needs --box
        // and --dt.
        EXPECT_FALSE(plain[f].box.has_value());
        EXPECT_FALSE(plain[f].time.has_value());
    }
    EXPECT_EQ(extended[0].time, 2.0);
}

TEST(ImportReaders, XyzGivesSpecies)
{
    // The XYZ reader fills the species names and numbers the atoms 1 to 256 itself, but gives no
    // types.
    auto reader = FormatNamed("xyz")->open(ImportFixture("lj-melt.extxyz"));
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
    auto reader = FormatNamed("gro")->open(ImportFixture("spc216.gro"));
    // spc216.gro holds one frame of 648 atoms, which is 216 residues of three. The first three
    // atoms are residue 1 and the fourth starts residue 2.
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
    // The box comes from the frame's last line, with its origin at 0. The title holds no t=, so
    // the frame has no time.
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
    // Each frame's title gives its own time, 1.5 from "t=   1.50000". Each frame's last line gives
    // its own box, so the second frame's x edge is 3.1.
    const std::vector<Frame> frames = ReadAll(path, "gro");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].positions[0], (std::array<double, 3>{0.12345, -1.0, 12.5}));
    EXPECT_EQ(frames[1].time, 1.5);
    EXPECT_EQ(frames[1].box->hi[0], 3.1);
}

// Each broken file is refused with a message that names it, the frame and the fault.
TEST(ImportReaders, BrokenFilesAreRefused)
{
    // Each case pairs a file under broken/ with a fragment its message must contain; paths
    // starting with ../ reach the bad-later-frame directory beside broken/.
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"../bad-later-frame/truncated-frame.dump", "frame 2, line 521: the frame ends after 246 atom lines"},
        {"truncated-frame.gro", "frame 1, line 632"},
        {"missing-column.dump", "no complete set of position columns"},
        {"missing-column.extxyz", "the atom line holds 3 values where 5 are expected"},
        {"triclinic.dump", "triclinic"},
        {"triclinic.extxyz", "triclinic"},
        {"triclinic.gro", "triclinic"},
        {"../bad-later-frame/changed-count.dump", "frame 2, line 274: the frame has 255 atoms, the first frame has 256"},
        {"../bad-later-frame/changed-count.extxyz", "frame 2, line 260: the frame has 255 atoms"},
        {"not-a-number.dump", "line 21: 'nan' is not a number"},
        {"not-a-number.gro", "line 6: 'x.abc' is not a number"},
    };
    for (const auto& c : cases) {
        const std::string path = ImportFixture(std::string("broken/") + c.file);
        try {
            // Format detection, opening and reading all sit inside the try, so a FileError from
            // any of them counts. Any other exception type escapes and fails the test.
            ReadAll(*OpenTrajectory(path));
            ADD_FAILURE() << c.file << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The message must name the file with its path in double quotes.
            EXPECT_NE(std::string(e.what()).find('"' + path + '"'), std::string::npos) << e.what();
        }
    }
}

// Files whose counts, lines or ids no reader should trust: each is refused
// before it costs memory or time, with the file (quoted) and what is wrong.
TEST(ImportReaders, FilesThatWouldMisleadAReaderAreRefused)
{
    const std::string lammpsHead = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n{}\nITEM: BOX BOUNDS pp pp pp\n"
                                   "0 1\n0 1\n0 1\nITEM: ATOMS id x y z\n";
    // The "{}" in the head is replaced by the announced atom count.
    auto lammps = [&](const std::string& count, const std::string& atoms) {
        std::string head = lammpsHead;
        head.replace(head.find("{}"), 2, count);
        return head + atoms;
    };
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        // An announced count the rest of the file cannot hold, one line an atom.
        {lammps("2147483647", "1 0 0 0\n"), "frame 1, line 9: the frame announces 2147483647 atoms, but the 8 bytes"},
        {"title\n2147483647\n    1SOL     OW    1   0.100   0.200   0.300\n1 1 1\n",
         "frame 1, line 2: the frame announces 2147483647 atoms"},
        {"2147483647\n\nAr 0 0 0\n", "frame 1, line 2: the frame announces 2147483647 atoms"},
        // Column counts whose sum would overflow.
        {"1\nProperties=species:S:1:pos:R:2147483647:pos:R:3\nAr 0 0 0\n", "more values than a line of 1 MB"},
        {"1\nProperties=species:S:1:a:R:400000:pos:R:3:b:R:200000\nAr 0 0 0\n", "more values than a line of 1 MB"},
        // Ids outside 1 to the atom count, in the frame where they stand.
        {lammps("2", "0 0 0 0\n1 0 0 0\n"), "line 10: atom id 0 is outside 1 to 2"},
        {lammps("2", "1 0 0 0\n-7 0 0 0\n"), "line 11: atom id -7 is outside 1 to 2"},
        {lammps("2", "1 0 0 0\n3 0 0 0\n"), "line 11: atom id 3 is outside 1 to 2"},
        // Lines: too long, or ended by CR alone.
        {"ITEM: TIMESTEP\n" + std::string(std::size_t{3} << 20, '7') + "\n", "line 2: the line is longer than 1 MB"},
        {"ITEM: TIMESTEP\r0\rITEM: NUMBER OF ATOMS\r1\r", "ends its lines with CR alone"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every case reuses one file name, and each write replaces the previous text.
        const std::string path = dir.file("misleading.txt");
        WriteText(path, c.text);
        try {
            ReadAll(*OpenTrajectory(path));
            ADD_FAILURE() << c.says << ": read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find('"' + path + '"'), std::string::npos) << e.what();
        }
    }
    // Not a regular file: it cannot be read twice.
    EXPECT_THROW(OpenTrajectory("/dev/null"), FileError);
}

// A frame passed over gives its head but leaves its positions unparsed:
// the first frame still gives the atoms.
TEST(ImportReaders, SkippedFramesGiveTheirHeads)
{
    const std::string path = ImportFixture("broken/not-a-number.dump");  // 'nan' in frame 1
    auto reader = FormatNamed("lammps")->open(path);
    Frame frame;
    // The frame's first atom line holds 'nan'. skipFrame still succeeds, because that line is
    // never parsed; the step and box come from the frame head alone.
    ASSERT_TRUE(reader->skipFrame(frame));
    EXPECT_EQ(frame.step, 400.0);
    EXPECT_EQ(frame.box, (Box{{0, 0, 0}, {8, 8, 8}}));
    EXPECT_TRUE(frame.positions.empty());
    // Even when frame 1 is only skipped, the atom table is still built from it: 256 atoms, with id
    // 201 of type 2.
    EXPECT_EQ(reader->atoms().size(), 256u);
    EXPECT_EQ(reader->atoms().types[200], 2);
    // After the skip, reading resumes at frame 2, step 450, with all its positions.
    ASSERT_TRUE(reader->readFrame(frame));
    EXPECT_EQ(frame.step, 450.0);
    EXPECT_EQ(frame.positions.size(), 256u);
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
        {"1 0.1 0.1 0.1 7\n2 0.2 0.2 0.2\n", "the line holds more values than the 4 the ATOMS line names"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("ids.dump");
        // The first frame always has ids 1 and 2 with 4 values each, so each case's fault sits in
        // the second frame only.
        WriteText(path, head + "1 0.5 0.5 0.5\n2 0.6 0.6 0.6\n" + head + c.secondFrame);
        // EXPECT_THROW checks the exception type, while the inner catch checks the message and
        // rethrows. Without the rethrow the macro would see no exception and fail.
        EXPECT_THROW(
            {
                try {
                    ReadAll(path, "lammps");
                } catch (const FileError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
                    throw;
                }
            },
            FileError);
    }
    // The first frame's lines are held to the ATOMS line too.
    const std::string path = dir.file("first.dump");
    // The first frame's first line holds 5 values where the ATOMS line names 4.
    WriteText(path, head + "1 0.5 0.5 0.5 7\n2 0.6 0.6 0.6\n");
    try {
        ReadAll(path, "lammps");
        ADD_FAILURE() << "a first frame with a value too many was read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("the line holds 5 values, the ATOMS line names 4"), std::string::npos)
            << e.what();
    }
}

// A file cut inside its last frame keeps the frames before it, and counting
// the frames agrees with reading them.
TEST(ImportReaders, FileEndingInsideAFrameKeepsTheCompleteFrames)
{
    TempDir dir;
    const struct {
        const char* fixture;
        const char* format;
        int frames;
    } cases[] = {
        {"lj-melt.dump", "lammps", 5},
        {"lj-melt.extxyz", "xyz", 5},
        {"lj-npt.dump", "lammps", 4},
        {"spc216.gro", "gro", 1},
    };
    for (const auto& c : cases) {
        const std::string whole = ReadText(ImportFixture(c.fixture));
        // CountFrames counts complete frames without a reader's frame-by-frame results. Its count
        // must match what reading gives, both on the whole file and on the cut one.
        const FrameCount count = CountFrames(ImportFixture(c.fixture), *FormatNamed(c.format));
        EXPECT_EQ(count.complete, c.frames) << c.fixture;
        EXPECT_FALSE(count.endsInsideFrame);

        const std::string cut = dir.file("cut");
        // Dropping the last 100 bytes cuts into the last frame of every fixture listed, so exactly
        // one frame is lost.
        WriteText(cut, whole.substr(0, whole.size() - 100));
        auto reader = FormatNamed(c.format)->open(cut);
        EXPECT_EQ(ReadAll(*reader).size(), static_cast<std::size_t>(c.frames - 1)) << c.fixture;
        EXPECT_TRUE(reader->endedInsideFrame()) << c.fixture;
        const FrameCount cutCount = CountFrames(cut, *FormatNamed(c.format));
        EXPECT_EQ(cutCount.complete, c.frames - 1) << c.fixture;
        EXPECT_TRUE(cutCount.endsInsideFrame) << c.fixture;
    }
}

TEST(ImportReaders, FormatIsToldByContent)
{
    TempDir dir;
    const struct {
        const char* fixture;
        std::string_view format;
    } cases[] = {
        {"lj-melt.dump", "lammps"},
        {"lj-melt-atom.dump", "lammps"},
        {"lj-melt.xyz", "xyz"},
        {"lj-melt.extxyz", "xyz"},
        {"spc216.gro", "gro"},
    };
    for (const auto& c : cases) {
        // Not by the name: the copies have none that tells.
        const std::string copy = dir.file("trajectory.txt");
        WriteText(copy, ReadText(ImportFixture(c.fixture)));
        EXPECT_EQ(DetectFormat(copy).name, c.format) << c.fixture;
    }
    const std::string other = dir.file("other.txt");
    WriteText(other, "hello\nworld\n");
    // Unrecognised content, whether text or an empty file, is a Refusal. A file that cannot be
    // opened at all is a FileError instead.
    EXPECT_THROW(DetectFormat(other), Refusal);
    WriteText(other, "");
    EXPECT_THROW(DetectFormat(other), Refusal);
    EXPECT_THROW(DetectFormat(dir.file("missing")), FileError);
}

} // namespace
} // namespace rv::test
