// A Make run on several threads against the same run on one: random systems
// whose bond tables overflow, stops at chosen steps, the bond search once,
// inputs cut anywhere and a bond search that fails. Every run must leave the
// same bytes, messages and progress as one thread does.
#include "common/Errors.h"
#include "make/MakeQZ.h"
#include "posfile/PosTextReader.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <random>
#include <sstream>

namespace rv {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::ReadText;
using test::RecordingContext;
using test::TempDir;
using test::WriteText;

// A random system: molecules scattered over a cube, except in the dense
// scene, where they crowd into one corner and bond far more often. Scene
// by scene the number of bonds changes, so records fall unused and keep
// the atom numbers of earlier scenes.
struct RandomSystem {
    unsigned seed;
    int molType, nMol1, nMol2, nScene, nBond;
    int denseScene;  // 0: none
    bool bondOnce = false;
    bool mask = false;
    bool qz16 = false;
    double side = 12.0;  // of the cubic region
};

std::string PositionText(const RandomSystem& sys)
{
    std::mt19937 random(sys.seed);
    const int atoms = (sys.nMol1 + sys.nMol2) * (sys.molType == 0 ? 1 : sys.molType);
    std::string text;
    for (int k = 1; k <= sys.nScene; ++k) {
        const double reach = k == sys.denseScene ? sys.side / 3 : sys.side * (0.6 + 0.05 * k);
        std::uniform_real_distribution<double> coordinate(0, std::min(reach, sys.side - 0.001));
        for (int a = 0; a < atoms; ++a)
            text += fmt::format("{:.3f} {:.3f} {:.3f}\n", coordinate(random), coordinate(random), coordinate(random));
    }
    return text;
}

std::string MaskText(const RandomSystem& sys)
{
    std::mt19937 random(sys.seed + 1);
    std::uniform_int_distribution<int> colour(-5, 300);
    std::string text;
    for (int i = 0; i < (sys.nScene - 1) * sys.nMol2; ++i)
        text += fmt::format("{} ", colour(random));
    return text;
}

MakeInputs Inputs(const TempDir& dir, const RandomSystem& sys)
{
    MakeInputs in;
    in.posFile = dir.file("system.dat");
    in.maskFile = dir.file("mask.dat");
    in.qzFile = dir.file("system.qz");
    in.qz32 = !sys.qz16;
    in.useMask = sys.mask;
    in.bondOnce = sys.bondOnce;
    in.molType = std::to_string(sys.molType);
    in.nMol = std::to_string(sys.nMol1 + sys.nMol2);
    in.nMol1 = std::to_string(sys.nMol1);
    in.nBond = std::to_string(sys.nBond);
    in.nScene = std::to_string(sys.nScene);
    in.vlx1 = in.vly1 = in.vlz1 = "0.000";
    in.vlx2 = in.vly2 = in.vlz2 = fmt::format("{:.3f}", sys.side);
    in.time0 = "0.00";
    in.dt = "0.5";
    in.color = "6";
    in.colorEnabled = sys.nMol2 > 0;
    in.bondLength11 = "1.5";
    in.bondLength12 = "1.2";
    in.bondLength22 = "3.9";  // over a third of the side: the 2-2 pass tests all pairs
    return in;
}

// Everything a run leaves behind.
struct RunResult {
    std::string ending;  // the outcome, or the error's message
    Bytes bytes;
    std::vector<std::string> messages;
    std::vector<int> positions;
    std::vector<std::string> opened;

    bool operator==(const RunResult&) const = default;
};

RunResult Run(MakeInputs in, int threads, int stopAt)
{
    in.threads = threads;
    RecordingContext rec(stopAt);
    int defaultColor = 0;
    RunResult result;
    try {
        const RunOutcome outcome = MakeQZ(in, defaultColor, rec.ctx).outcome;
        result.ending = outcome == RunOutcome::Done ? "done" : outcome == RunOutcome::Stopped ? "stopped" : "nothing";
    } catch (const std::exception& e) {
        result.ending = e.what();
    }
    if (std::filesystem::exists(in.qzFile))
        result.bytes = ReadBytes(in.qzFile);
    std::filesystem::remove(in.qzFile);
    result.messages = rec.notices.messages;
    result.positions = rec.progress.positions;
    result.opened = rec.shell.opened;
    return result;
}

// Runs `in` on 1 thread and on each of `threads` and expects the same from
// each; returns the one-thread result.
RunResult ExpectSameOnAllThreads(const MakeInputs& in, int stopAt, std::initializer_list<int> threads = {2, 4})
{
    const RunResult one = Run(in, 1, stopAt);
    for (int n : threads) {
        const RunResult many = Run(in, n, stopAt);
        EXPECT_EQ(many.ending, one.ending) << n << " threads";
        EXPECT_TRUE(many.bytes == one.bytes) << n << " threads: the files differ";
        EXPECT_EQ(many.messages, one.messages) << n << " threads";
        EXPECT_EQ(many.positions, one.positions) << n << " threads";
        EXPECT_EQ(many.opened, one.opened) << n << " threads";
    }
    return one;
}

const RandomSystem Systems[] = {
    // seed, MolType, NMol1, NMol2, NScene, NBond, dense scene, once, mask, QZ16
    {1, 0, 300, 120, 9, 4000, 0, false, true},
    {2, 2, 200, 100, 8, 2500, 4},            // overflows in the dense scene 4
    {3, 1, 250, 0, 6, 1000, 6},              // overflows in the last scene
    {4, 3, 150, 80, 7, 3000, 0, true, true}, // scene 1's bonds kept
    {5, 0, 0, 300, 6, 20000, 3},             // no first group; overflows in scene 3
    {6, 1, 200, 50, 6, 0, 0, false, true},   // no bond search
    {7, 0, 300, 60, 10, 3000, 5, false, false, true},  // QZ16, overflows in scene 5
};

TEST(MakeQZThreads, RandomSystemsStoppedAtEveryKindOfStep)
{
    TempDir dir;
    int overflows = 0;
    for (const RandomSystem& sys : Systems) {
        SCOPED_TRACE(fmt::format("system {}", sys.seed));
        const MakeInputs in = Inputs(dir, sys);
        WriteText(in.posFile, PositionText(sys));
        WriteText(in.maskFile, MaskText(sys));
        for (int stopAt : {0, 1, 2, sys.nScene / 2 + 1, sys.nScene}) {
            SCOPED_TRACE(fmt::format("stop at step {}", stopAt));
            const RunResult one = ExpectSameOnAllThreads(in, stopAt);
            overflows += !one.messages.empty();
        }
    }
    EXPECT_GT(overflows, 0) << "no system overflowed its bond table";
}

// Eight threads, more than scenes in flight on this machine, write the same
// bytes too.
TEST(MakeQZThreads, EightThreadsWriteTheSameFile)
{
    TempDir dir;
    for (const RandomSystem& sys : {Systems[0], Systems[1], Systems[5]}) {
        SCOPED_TRACE(fmt::format("system {}", sys.seed));
        const MakeInputs in = Inputs(dir, sys);
        WriteText(in.posFile, PositionText(sys));
        WriteText(in.maskFile, MaskText(sys));
        EXPECT_FALSE(ExpectSameOnAllThreads(in, 0, {8}).bytes.empty());
    }
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += words[i] + (i % 3 == 2 ? "\n" : " ");
    return text;
}

// A bad word of an input: at word `index` (from 0) a word in place of the
// number, or the input cut there when `word` is empty.
struct BadWord {
    std::size_t index = SIZE_MAX;  // SIZE_MAX: the input as it is
    std::string word;
};

std::string WithBadWord(const std::string& text, const BadWord& bad)
{
    std::vector<std::string> words = Words(text);
    if (bad.index == SIZE_MAX)
        return text;
    if (bad.word.empty())
        words.resize(bad.index);
    else
        words[bad.index] = bad.word;
    return Joined(words);
}

// Bad inputs, each told by the message that one thread gives today, and by
// the same message and kept scenes on 2 and 4 threads: whichever of the
// position and the mask file fails first in reading order is the one told.
TEST(MakeQZThreads, BadInputsAreToldAsOnOneThread)
{
    const RandomSystem sys = Systems[0];  // MolType 0, 300 + 120 molecules, 9 scenes, a mask file
    const int atoms = sys.nMol1 + sys.nMol2;
    // The word of coordinate `axis` of atom `atom` (from 0) in scene `scene`,
    // and of the mask value of second-group molecule `m` (from 0).
    const auto coordinate = [&](int scene, int atom, int axis) {
        return static_cast<std::size_t>(((scene - 1) * atoms + atom) * 3 + axis);
    };
    const auto maskValue = [&](int scene, int m) { return static_cast<std::size_t>((scene - 2) * sys.nMol2 + m); };
    const std::string longWord(PosTextReader::BufferBytes + 10, '7');
    const std::string bufferWord(PosTextReader::BufferBytes, 'x');
    const std::string shorterWord(PosTextReader::BufferBytes - 1, 'x');
    struct Case {
        const char* what;
        BadWord pos, mask;
        const char* told;  // a part of the message
        int firstScene = 1;  // the scenes before are passed over
    };
    const Case cases[] = {
        {"a word in the first group", {coordinate(3, 10, 1), "1.2.3"}, {},
         "holds '1.2.3' where the y coordinate of atom 11 in scene 3"},
        {"a word in scene 1", {coordinate(1, 0, 0), "x"}, {}, "where the x coordinate of atom 1 in scene 1"},
        {"the position word before the mask's", {coordinate(4, 350, 2), "p"}, {maskValue(4, 60), "m"}, "holds 'p'"},
        {"the mask word before the position's", {coordinate(4, 350, 2), "p"}, {maskValue(4, 40), "m"},
         "holds 'm' where the colour of molecule 341 in scene 4"},
        {"the same molecule: its mask value first", {coordinate(5, 301, 0), "p"}, {maskValue(5, 1), "m"}, "holds 'm'"},
        {"the mask ends before a bad word", {coordinate(6, 419, 0), "p"}, {maskValue(6, 7), ""},
         "mask.dat\" ends inside the colour of molecule 308 in scene 6"},
        {"a bad word before the mask ends", {coordinate(6, 303, 0), "p"}, {maskValue(6, 7), ""}, "holds 'p'"},
        {"the position file ends after a bad mask value", {coordinate(7, 400, 0), ""}, {maskValue(7, 90), "-"},
         "holds '-'"},
        {"the position file ends inside a scene", {coordinate(7, 400, 1), ""}, {},
         "ends inside the y coordinate of atom 401 in scene 7"},
        {"a coordinate out of range", {coordinate(2, 5, 2), "3e8"}, {},
         "In scene 2 the Z coordinate of atom 6 is 300000000"},
        {"a word longer than the buffer", {coordinate(2, 100, 0), longWord}, {},
         "a word of more than 1 MB where the x coordinate of atom 101"},
        {"a mask value that is no integer", {}, {maskValue(3, 0), "2.5"},
         "holds '2.5' where the colour of molecule 301 in scene 3"},
        {"a word as long as the buffer", {coordinate(3, 7, 2), bufferWord}, {},
         "a word of more than 1 MB where the z coordinate of atom 8 in scene 3"},
        {"a word one byte shorter", {coordinate(3, 7, 2), shorterWord}, {}, "holds 'xxxxxxxx"},
        {"a long word in the last word of a scene", {coordinate(2, atoms - 1, 2), longWord}, {},
         "where the z coordinate of atom 420 in scene 2"},
        {"a bad word in a scene passed over", {coordinate(2, 7, 1), "p"}, {}, "", 5},
        {"the position file ends in a scene passed over", {coordinate(3, 7, 1), ""}, {}, "ends inside scene 3", 5},
        {"a long word in a scene passed over", {coordinate(4, 0, 0), longWord}, {},
         "a word of more than 1 MB where scene 4 needs", 5},
        {"the mask file ends in a scene passed over", {}, {maskValue(3, 7), ""}, "mask.dat\" ends inside scene 3", 5},
        {"a bad word in the first scene made", {coordinate(5, 0, 0), "p"}, {},
         "where the x coordinate of atom 1 in scene 5", 5},
    };
    TempDir dir;
    const MakeInputs in = Inputs(dir, sys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(in.posFile, WithBadWord(PositionText(sys), c.pos));
        WriteText(in.maskFile, WithBadWord(MaskText(sys), c.mask));
        MakeInputs run = in;
        if (c.firstScene > 1) {
            run.firstScene = c.firstScene;
            run.lastScene = sys.nScene;
        }
        const RunResult one = ExpectSameOnAllThreads(run, 0);
        EXPECT_NE(one.ending.find(c.told), std::string::npos) << one.ending;
    }
}

// Scenes of 100000 molecules have their bond searches split over the
// threads, with three scenes in flight: the same file, overflow included.
TEST(MakeQZThreads, LargeScenesSplitTheirBondSearches)
{
    TempDir dir;
    RandomSystem sys{8, 1, 100'000, 0, 3, 30'000, 2};  // overflows in the dense scene 2
    sys.side = 250;
    const MakeInputs in = Inputs(dir, sys);
    WriteText(in.posFile, PositionText(sys));
    EXPECT_FALSE(ExpectSameOnAllThreads(in, 0).messages.empty()) << "the bond table did not overflow";
    ExpectSameOnAllThreads(in, 1);
}

// Cut anywhere, an input ends inside some scene: the same message and the
// same complete scenes whatever the number of threads, and any stop before
// the cut keeps the error away.
TEST(MakeQZThreads, InputsCutAnywhere)
{
    TempDir dir;
    for (const RandomSystem& sys : {Systems[0], Systems[1]}) {
        const MakeInputs in = Inputs(dir, sys);
        const std::string pos = PositionText(sys);
        const std::string mask = MaskText(sys);
        std::mt19937 random(sys.seed);
        for (int cut = 0; cut < 6; ++cut) {
            const bool cutMask = sys.mask && cut % 2 == 1;
            const std::string& whole = cutMask ? mask : pos;
            const std::size_t at = std::uniform_int_distribution<std::size_t>(1, whole.size() - 1)(random);
            SCOPED_TRACE(fmt::format("system {}, {} cut at byte {}", sys.seed, cutMask ? "mask" : "position", at));
            WriteText(in.posFile, cutMask ? pos : pos.substr(0, at) + "x");
            WriteText(in.maskFile, cutMask ? mask.substr(0, at) + "x" : mask);
            for (int stopAt : {0, 3})
                ExpectSameOnAllThreads(in, stopAt);
        }
    }
}

// The bond search itself fails (a region of size 0 along y) in scene 1, and
// a coordinate that QZ16 cannot hold is refused when scene 3 is written.
TEST(MakeQZThreads, ErrorsOfTheBondSearchAndTheWriter)
{
    TempDir dir;
    const RandomSystem sys = Systems[0];
    MakeInputs flat = Inputs(dir, sys);
    WriteText(flat.posFile, PositionText(sys));
    WriteText(flat.maskFile, MaskText(sys));
    flat.vly2 = "0.000";
    EXPECT_NE(ExpectSameOnAllThreads(flat, 0).ending, "done");

    MakeInputs narrow = Inputs(dir, sys);
    narrow.qz32 = false;
    narrow.nBond = "5000";  // no overflow stops it first
    std::string text = PositionText(sys);
    const std::size_t scene3 = 2 * static_cast<std::size_t>(sys.nMol1 + sys.nMol2);
    std::size_t line = 0;
    for (std::size_t i = 0; i < scene3; ++i)
        line = text.find('\n', line) + 1;
    text.replace(line, 1, "400");  // x of the first atom of scene 3 above 327.67
    WriteText(narrow.posFile, text);
    const RunResult one = ExpectSameOnAllThreads(narrow, 0);
    EXPECT_NE(one.ending.find("scene 3"), std::string::npos) << one.ending;
}

// QZ16 refusals of records packed apart from the writing. A scene that
// overflows its bond table and holds a coordinate QZ16 cannot: the overflow
// is told, then the coordinate refused. A part whose bonds are searched once,
// in scene 1, which it passes over: the bond naming an atom above 65535 is
// refused in the part's first scene.
TEST(MakeQZThreads, QZ16RefusalsOfScenesPackedOnTheWorkers)
{
    TempDir dir;
    const RandomSystem overflowing = Systems[6];
    MakeInputs in = Inputs(dir, overflowing);
    std::string text = PositionText(overflowing);
    std::size_t line = 0;
    for (int i = 0; i < 4 * (overflowing.nMol1 + overflowing.nMol2); ++i)
        line = text.find('\n', line) + 1;
    text.replace(line, 1, "400");  // x of the first atom of the dense scene 5 above 327.67
    WriteText(in.posFile, text);
    RunResult one = ExpectSameOnAllThreads(in, 0);
    EXPECT_EQ(one.messages.size(), 1u);
    EXPECT_NE(one.ending.find("In scene 5 the X coordinate of atom 1 "), std::string::npos) << one.ending;

    // 33000 molecules of two atoms on a grid of spacing 2, the last molecule
    // close to the one before: the only bond names atoms above 65535.
    const int atoms = 66000;
    std::string grid;
    for (int a = 0; a < atoms; ++a) {
        const bool last = a >= atoms - 2;
        const int cell = last ? a - 2 : a;
        grid += fmt::format("{:.2f} {:.2f} {:.2f}\n", 2 * (cell % 41) + 1 + (last ? 0.5 : 0),
                            2 * (cell / 41 % 41) + 1.0, 2 * (cell / (41 * 41)) + 1.0);
    }
    const RandomSystem wide{8, 2, 33000, 0, 4, 10, 0, true, false, true, 82.0};
    in = Inputs(dir, wide);
    std::string scenes;
    for (int k = 0; k < wide.nScene; ++k)
        scenes += grid;
    WriteText(in.posFile, scenes);
    in.firstScene = 3;
    in.lastScene = 4;
    one = ExpectSameOnAllThreads(in, 0);
    EXPECT_NE(one.ending.find("In scene 1 bond 1 names atom"), std::string::npos) << one.ending;
}

// A run of scenes A-B holds scenes A..B of the whole run, with its time
// starting at scene A, the mask file in step and the bond search once taken
// from scene 1. Only unused bond records may differ, in their atom numbers:
// a part starts with a bond table of its own.
TEST(MakeQZScenes, PartsHoldTheScenesOfTheWholeRun)
{
    TempDir dir;
    for (const RandomSystem& sys : {Systems[0], Systems[3]}) {
        MakeInputs in = Inputs(dir, sys);
        WriteText(in.posFile, PositionText(sys));
        WriteText(in.maskFile, MaskText(sys));
        RecordingContext whole;
        int colour = 0;
        in.threads = 1;
        ASSERT_EQ(MakeQZ(in, colour, whole.ctx).outcome, RunOutcome::Done);
        const test::QZContent all = test::ReadQZ(in.qzFile);
        for (auto [first, last] : {std::pair{1, 3}, {3, 7}, {sys.nScene, sys.nScene}}) {
            for (int threads : {1, 2}) {
                SCOPED_TRACE(fmt::format("system {}, scenes {}-{}, {} threads", sys.seed, first, last, threads));
                in.firstScene = first;
                in.lastScene = last;
                in.threads = threads;
                RecordingContext rec;
                ASSERT_EQ(MakeQZ(in, colour, rec.ctx).outcome, RunOutcome::Done);
                const test::QZContent part = test::ReadQZ(in.qzFile);
                EXPECT_EQ(part.header.NScene, last - first + 1);
                EXPECT_EQ(part.header.Time0, 0.5 * (first - 1));
                ASSERT_EQ(rec.progress.positions.size(), static_cast<std::size_t>(last - first + 2));
                for (int k = first; k <= last; ++k) {
                    const test::SceneData& got = part.scenes[static_cast<std::size_t>(k - first)];
                    const test::SceneData& want = all.scenes[static_cast<std::size_t>(k - 1)];
                    EXPECT_EQ(got.atoms, want.atoms) << "scene " << k;
                    ASSERT_EQ(got.bonds.size(), want.bonds.size());
                    for (std::size_t b = 0; b < want.bonds.size(); ++b) {
                        if (!(got.bonds[b] == want.bonds[b]) && !sys.bondOnce)
                            EXPECT_EQ(got.bonds[b].Color, UnusedBondColor) << "scene " << k << " bond " << b;
                        else
                            EXPECT_EQ(got.bonds[b], want.bonds[b]) << "scene " << k << " bond " << b;
                    }
                }
            }
        }
    }
}

// Ranges outside the file, and a file that ends before the range, are
// refused before the output exists.
TEST(MakeQZScenes, RefusedBeforeTheOutputExists)
{
    TempDir dir;
    const RandomSystem sys = Systems[0];
    MakeInputs in = Inputs(dir, sys);
    WriteText(in.maskFile, MaskText(sys));
    const std::string text = PositionText(sys);
    WriteText(in.posFile, text);
    for (auto [first, last] : {std::pair{0, 2}, {3, 2}, {2, sys.nScene + 1}}) {
        in.firstScene = first;
        in.lastScene = last;
        RecordingContext rec;
        int colour = 0;
        EXPECT_THROW(MakeQZ(in, colour, rec.ctx), Refusal) << first << "-" << last;
        EXPECT_FALSE(std::filesystem::exists(in.qzFile));
    }
    WriteText(in.posFile, text.substr(0, text.size() / 3));
    in.firstScene = sys.nScene / 2 + 1;
    in.lastScene = sys.nScene;
    for (int threads : {1, 2}) {
        in.threads = threads;
        RecordingContext rec;
        int colour = 0;
        try {
            MakeQZ(in, colour, rec.ctx);
            ADD_FAILURE() << "not refused";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("ends inside scene 4"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(in.qzFile));
    }
}

} // namespace
} // namespace rv
