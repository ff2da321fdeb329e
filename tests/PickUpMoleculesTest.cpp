/*
 * Runs PickUpMolecules from a written QZ file to an output file, then reads the output back and
 * compares it with what the input says should survive. The fixture writes the input and hands in a
 * dialog that records the header it was shown and answers with a molecule list. A RecordingContext
 * collects the progress captions and positions and the files opened through the shell, and can
 * stop the run. The cases cover kept atoms, per-molecule sizes, bond renumbering, refused lists,
 * cancelling and stopping.
 */
#include "common/Errors.h"
#include "fileops/MoleculeList.h"
#include "fileops/PickUpMolecules.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv {
namespace {

using test::QZContent;
using test::SceneData;

class PickMolecules : public testing::Test {
protected:
    // A dialog closed with OK on `list`; remembers the header it was shown for.
    MoleculeDialog Ok(std::string list)
    {
        return [this, list](const TQZHeader& h) {
            shownFor = h;
            return std::optional<std::string>(list);
        };
    }

    // Writes `input`, runs with a dialog that answers `list`, requires the Done outcome and
    // returns the output as read back.
    QZContent Pick(const QZContent& input, const std::string& list)
    {
        test::WriteQZ(in, input);
        EXPECT_EQ(PickUpMolecules({in, "", out}, Ok(list), rec.ctx), RunOutcome::Done);
        return test::ReadQZ(out);
    }

    test::TempDir dir;
    std::string in = dir.file("in.qz");
    std::string out = dir.file("out.qz");
    test::RecordingContext rec;
    TQZHeader shownFor;
};

TEST_F(PickMolecules, OfferedListGivesTheInputByteForByte)
{
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        for (int molType : {0, 1, 3}) {
            test::MakeQZFile(in, width, test::MakeHeader(molType, 5, 3, 4));
            // A dialog that offers the list of all NMol molecules keeps everything. So the output
            // must equal the input in every byte, for both widths and for molecule types 0, 1 and
            // 3.
            const MoleculeDialog offered = [](const TQZHeader& h) { return std::optional(AllMoleculesList(h.NMol)); };
            ASSERT_EQ(PickUpMolecules({in, "", out}, offered, rec.ctx), RunOutcome::Done);
            EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(in)) << "MolType " << molType;
        }
    }
    EXPECT_EQ(rec.progress.captions.back(), "Now picking up molecules from QZ...");
    // NScene is 4, so the expected positions are k x 100 / 4 for k = 0 to 4.
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(rec.shell.opened.back(), out);
}

TEST_F(PickMolecules, KeptMoleculesKeepTheirAtomsInOrder)
{
    // Numbers outside 1..NMol are ignored: '0-3' keeps 1 to 3, '8-20' keeps 8 to 10 of ten, and
    // '12' keeps none, giving NMol 0. Kept molecules come out in file order, whatever order the
    // list names them in.
    const struct {
        int molType;
        const char* list;
        std::vector<int> kept;
    } cases[] = {
        {0, "2,4-6,9", {2, 4, 5, 6, 9}},
        {1, "9,2,4-6", {2, 4, 5, 6, 9}},
        {3, "0-3", {1, 2, 3}},
        {3, "8-20", {8, 9, 10}},
        {2, "12", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MolType " << c.molType << ", list " << c.list);
        const QZContent input = test::PatternContent(QZWidth::QZ32, test::MakeHeader(c.molType, 10, 0, 2));
        const QZContent got = Pick(input, c.list);
        EXPECT_EQ(shownFor, input.header);
        // Molecule j owns atoms (j - 1) x m + 1 to j x m of each scene; for m = 3, molecule 2 is
        // atoms 4 to 6.
        const int m = AtomsPerMolecule(input.header);
        EXPECT_EQ(got.header.NMol, static_cast<int>(c.kept.size()));
        ASSERT_EQ(got.header.NScene, 2);
        for (int k = 0; k < 2; ++k) {
            std::vector<TAtomRecord> want;
            for (int j : c.kept)
                want.insert(want.end(), input.scenes[k].atoms.begin() + (j - 1) * m, input.scenes[k].atoms.begin() + j * m);
            EXPECT_EQ(got.scenes[k].atoms, want);
        }
        // One size per molecule: only the kept ones stay. Otherwise the table describes any molecule.
        std::vector<double> sizes = input.sizes;
        if (c.molType == 0) {
            sizes.clear();
            for (int j : c.kept)
                sizes.push_back(input.sizes[j - 1]);
        }
        EXPECT_EQ(got.sizes, sizes);
    }
}

// Bonds to a dropped molecule become unused with their numbers as they were;
// the others are renumbered past the dropped atoms before them.
TEST_F(PickMolecules, BondsAreMarkedUnusedOrRenumbered)
{
    // Type 0 has one atom per molecule, and '1,3-4' drops molecule 2. So bond 3-4 becomes 2-3 and
    // bond 0-9 becomes 0-8, because atom 0 stays 0. With three-atom molecules, list '2,4' drops
    // atoms 1-3 and 7-9, so bond 4-12 becomes 1-6. List '5' of three molecules keeps nothing, so
    // the bond becomes unused.
    const struct {
        const char* what;
        int molType, nMol;
        const char* list;
        TBondRecord bond, want;
    } cases[] = {
        {"to the dropped one", 0, 4, "1,3-4", {120, 1, 2}, {UnusedBondColor, 1, 2}},
        {"after it", 0, 4, "1,3-4", {121, 3, 4}, {121, 2, 3}},
        {"across it", 0, 4, "1,3-4", {122, 1, 3}, {122, 1, 2}},
        {"unused already", 0, 4, "1,3-4", {UnusedBondColor, 3, 4}, {UnusedBondColor, 3, 4}},
        {"before it", 1, 4, "1,3-4", {123, 1, 1}, {123, 1, 1}},
        {"of three atoms, across", 3, 4, "1,3-4", {124, 1, 7}, {124, 1, 4}},
        {"of three atoms, last atom of the dropped one", 3, 4, "1,3-4", {125, 1, 6}, {UnusedBondColor, 1, 6}},
        {"of three atoms, after it", 3, 4, "1,3-4", {126, 10, 12}, {126, 7, 9}},
        {"of three atoms, two dropped", 3, 4, "2,4", {127, 4, 12}, {127, 1, 6}},
        {"to no atom", 0, 4, "1,3-4", {128, 0, 9}, {128, 0, 8}},
        {"nothing kept", 2, 3, "5", {129, 1, 6}, {UnusedBondColor, 1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QZContent input = test::PatternContent(QZWidth::QZ32, test::MakeHeader(c.molType, c.nMol, 1, 2));
        for (SceneData& scene : input.scenes)
            scene.bonds = {c.bond};
        const QZContent got = Pick(input, c.list);
        EXPECT_EQ(got.header.NBond, 1);
        for (const SceneData& scene : got.scenes)
            EXPECT_EQ(scene.bonds, std::vector<TBondRecord>{c.want});
    }
}

TEST_F(PickMolecules, DroppingMoleculeTwoOfFourSingleAtoms)
{
    QZContent input = test::PatternContent(QZWidth::QZ16, test::MakeHeader(0, 4, 4, 1));
    input.sizes = {1.1, 1.2, 1.3, 1.4};
    input.scenes[0].bonds = {{120, 1, 2}, {121, 3, 4}, {122, 1, 3}, {UnusedBondColor, 2, 4}};
    const QZContent got = Pick(input, "1,3,4");
    EXPECT_EQ(got.width, QZWidth::QZ16);
    TQZHeader want = input.header;
    want.NMol = 3;
    EXPECT_EQ(got.header, want);
    EXPECT_EQ(got.sizes, (std::vector<double>{1.1, 1.3, 1.4}));
    // Dropping atom 2 turns 1-2 unused but keeps its numbers; 3-4 shifts to 2-3 and 1-3 to 1-2,
    // and the bond 2-4 that was already unused stays as it was.
    EXPECT_EQ(got.scenes[0].bonds,
              (std::vector<TBondRecord>{{UnusedBondColor, 1, 2}, {121, 2, 3}, {122, 1, 2}, {UnusedBondColor, 2, 4}}));
}

TEST_F(PickMolecules, BadListOrCancelCreatesNothing)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 10, 1, 2));
    test::WriteText(out, "left alone");
    // A space, an empty item, a trailing comma and a leading minus each make the call throw
    // ConversionError. The existing output file keeps its text.
    for (const char* list : {"3 ,7", "1,,3", "1,2,", "-3"})
        EXPECT_THROW(PickUpMolecules({in, "", out}, Ok(list), rec.ctx), ConversionError) << list;
    EXPECT_EQ(test::ReadText(out), "left alone");

    std::filesystem::remove(out);
    const MoleculeDialog cancel = [](const TQZHeader&) { return std::optional<std::string>(); };
    // Cancelling returns Nothing, creates no output file and shows no progress caption.
    EXPECT_EQ(PickUpMolecules({in, "", out}, cancel, rec.ctx), RunOutcome::Nothing);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(rec.progress.captions.empty());
}

// Nothing is sized by NMol: a file without scenes may announce any number of molecules.
TEST_F(PickMolecules, InputWithoutScenesIsNotSizedByItsMoleculeCount)
{
    // NMol is the largest int and there are no scenes. Excluding molecule 1 leaves 2147483646 in
    // the header, and type 1 keeps its size table unchanged.
    const QZContent input = test::PatternContent(QZWidth::QZ32, test::MakeHeader(1, 2147483647, 5, 0));
    const QZContent got = Pick(input, "2-2147483647");
    EXPECT_EQ(got.header.NMol, 2147483646);
    EXPECT_EQ(got.sizes, input.sizes);
}

TEST_F(PickMolecules, StopLeavesTheScenesWrittenSoFar)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(2, 4, 2, 6));
    // This context stops the run partway. The output still exists, and its header counts only what
    // was written: two scenes, and two molecules for list '2-3'. Nothing is opened in the shell.
    test::RecordingContext stopping(3);
    EXPECT_EQ(PickUpMolecules({in, "", out}, Ok("2-3"), stopping.ctx), RunOutcome::Stopped);
    const QZContent got = test::ReadQZ(out);
    EXPECT_EQ(got.header.NScene, 2);
    EXPECT_EQ(got.header.NMol, 2);
    EXPECT_TRUE(stopping.shell.opened.empty());
}

} // namespace
} // namespace rv
