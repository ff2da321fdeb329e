// Reading a scene: coordinates in hundredths, second-group colours from the
// default colour or the mask file, and what a file that ends says.
#include "common/Errors.h"
#include "make/ReadScene.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv {
namespace {

using test::TempDir;
using test::WriteText;

// Each helper writes its text to a fixed file in the temporary folder and opens the member reader
// on it. Calling a helper again overwrites that file and reopens the same reader. The readers are
// members, so the reference or pointer a helper returns stays usable for the whole test.
class ReadSceneTest : public ::testing::Test {
protected:
    // A position reader on `text`, standing at its start.
    PosTextReader& positions(const std::string& text)
    {
        // The text is written before the reader is opened, so the reader starts at the first byte
        // of the new text.
        WriteText(posPath, text);
        pos.open(posPath);
        return pos;
    }
    // This returns a pointer because ReadScene takes the mask reader as a pointer, with nullptr
    // meaning no mask file.
    PosTextReader* masks(const std::string& text)
    {
        WriteText(maskPath, text);
        mask.open(maskPath);
        return &mask;
    }

    // dir is declared before posPath and maskPath because members are built in declaration order
    // and both paths call dir.file.
    TempDir dir;
    std::string posPath = dir.file("pos.dat");
    std::string maskPath = dir.file("mask.dat");
    PosTextReader pos;
    PosTextReader mask;
};

TEST_F(ReadSceneTest, FirstGroupKeepsItsColoursSecondTakesTheDefault)
{
    // The starting colours 9, 8 and 7 show which atoms keep theirs. Coordinates are stored in
    // hundredths, so 1.0 becomes 100 and 9.0 becomes 900.
    std::vector<TAtomRecord> atoms = {{9, 0, 0, 0}, {8, 0, 0, 0}, {7, 0, 0, 0}};
    // This is scene 1 with no mask reader. Under groups {0, 2, 3} the first two atoms keep 9 and
    // 8, and the third takes the default colour 5.
    ReadScene(1, positions("1.0 2.0 3.0\n4.0 5.0 6.0\n7.0 8.0 9.0\n"), nullptr, 5, {0, 2, 3}, atoms);
    const std::vector<TAtomRecord> expected = {{9, 100, 200, 300}, {8, 400, 500, 600}, {5, 700, 800, 900}};
    EXPECT_EQ(atoms, expected);
}

TEST_F(ReadSceneTest, OneMaskValueColoursAllAtomsOfAMolecule)
{
    std::vector<TAtomRecord> atoms(6);
    // There are two mask values, and each colours three atoms under {3, 0, 2}: 260 - 256 = 4, and
    // -1 keeps its low 8 bits as 255.
    PosTextReader* maskInput = masks("260 -1");
    ReadScene(2, positions("1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6"),
              maskInput, 0, {3, 0, 2}, atoms);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(atoms[i].Color, 4) << "260 keeps its low 8 bits";
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(atoms[i].Color, 255) << "-1 keeps its low 8 bits";
    // The sixth atom's z is 6 in the text, so it is stored as 600.
    EXPECT_EQ(atoms[5].Z, 600);
    int rest = 0;
    EXPECT_FALSE(maskInput->readInt(rest)) << "exactly two values were read";
}

// NScene 3, NMol2 4: scene 1 reads no mask value, scenes 2 and 3 four each.
TEST_F(ReadSceneTest, SceneOneReadsNoMaskValue)
{
    std::string scene;
    for (int i = 0; i < 4; ++i)
        scene += "0.5 0.5 0.5\n";
    // Both readers are shared across the three calls, so each call continues where the previous
    // one stopped. Scene 2 takes 1 to 4 and scene 3 takes 5 to 8.
    PosTextReader& p = positions(scene + scene + scene);
    PosTextReader* m = masks("1 2 3 4\n5 6 7 8\n");
    std::vector<TAtomRecord> atoms(4);
    const std::vector<std::vector<std::uint8_t>> colours = {{11, 11, 11, 11}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    for (int k = 1; k <= 3; ++k) {
        ReadScene(k, p, m, 11, {1, 0, 4}, atoms);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(atoms[i].Color, colours[k - 1][i]) << "scene " << k << " atom " << i;
    }
}

TEST_F(ReadSceneTest, NoSecondGroupReadsNoMask)
{
    std::vector<TAtomRecord> atoms(2);
    // The mask file is empty, so any read of it would fail. failed() staying false therefore shows
    // that groups {0, 2, 2} never touch it.
    PosTextReader* m = masks("");
    ReadScene(2, positions("1 2 3 4 5 6"), m, 0, {0, 2, 2}, atoms);
    EXPECT_FALSE(m->failed()) << "an empty mask file is never read";
    EXPECT_EQ(atoms[1].X, 400);
}

// Describes one failing read. The reader content is the position text, plus the mask text when
// that is not empty. It also holds the scene number, the exact expected message, and which
// exception type carries it.
struct FailureCase {
    const char* name;
    std::string pos;
    std::string mask;     // used when not empty
    int scene;
    std::string message;  // with POS and MASK for the paths
    bool refusal;         // Refusal rather than FileError
};

TEST_F(ReadSceneTest, SaysWhichFileFailedAtWhichNumber)
{
    // Position texts of five numbers or one bad word fall short of the six values that two atoms
    // need. In the last case, 3e7 scaled to hundredths is 3,000,000,000, which exceeds the int32
    // maximum of 2147483647.
    const FailureCase cases[] = {
        {"position file ends", "1 2 3 4 5", "", 4, "\"POS\" ends inside the z coordinate of atom 2 in scene 4.", false},
        {"a word among the coordinates", "1 2 3 4 five 6", "", 2, "\"POS\" holds 'five' where the y coordinate of atom 2 in scene 2 needs a number.",
         false},
        {"mask file ends", "1 2 3 4 5 6", "7", 3, "\"MASK\" ends inside the colour of molecule 2 in scene 3.", false},
        {"a real in the mask file", "1 2 3 4 5 6", "1.0 2", 3, "\"MASK\" holds '1.0' where the colour of molecule 1 in scene 3 needs a number.",
         false},
        {"a coordinate beyond int32", "1 2 3 4 5 3e7", "", 5,
         "In scene 5 the Z coordinate of atom 2 is 30000000, outside the range of a QZ file (-21474836.48 to "
         "21474836.47).",
         true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TAtomRecord> atoms(2);
        PosTextReader& p = positions(c.pos);
        // Every case with mask text uses scene 3, so the mask file is actually read.
        PosTextReader* m = c.mask.empty() ? nullptr : masks(c.mask);
        std::string expected = c.message;
        // The temporary folder's path differs on every run, so the real paths are put in place of
        // POS and MASK.
        if (auto at = expected.find("POS"); at != std::string::npos)
            expected.replace(at, 3, posPath);
        if (auto at = expected.find("MASK"); at != std::string::npos)
            expected.replace(at, 4, maskPath);
        // Each handler also checks that the case expected that kind of error, so the right message
        // in the wrong exception type still fails.
        try {
            ReadScene(c.scene, p, m, 0, {1, 0, 2}, atoms);
            ADD_FAILURE() << "no error";
        } catch (const Refusal& e) {
            EXPECT_TRUE(c.refusal);
            EXPECT_EQ(e.what(), expected);
        } catch (const FileError& e) {
            EXPECT_FALSE(c.refusal);
            EXPECT_EQ(e.what(), expected);
        }
    }
}

} // namespace
} // namespace rv
