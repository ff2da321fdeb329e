/*
 * Checks that CombineQZFiles joins two QZ files side by side, scene by scene, into one. Each test
 * writes the inputs into a temporary directory through the fixtures, runs the join with a
 * recording context, and reads the output back. The output lists Input 1's atoms before Input 2's,
 * takes MolType 0 with one size per atom, sums the bond records and renumbers Input 2's bonds past
 * Input 1's atoms, and spans both regions. Refusals over times or atom counts come before the
 * output exists; a bond that overflows QZ16 is refused at its scene.
 */
#include "common/Errors.h"
#include "fileops/CombineQZFiles.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace rv {
namespace {

using test::QZContent;
using test::SceneData;

// Fixture holding two input paths and an output path in one temporary directory, plus a recorder
// of progress and opened files, shared by every test of the join.
class CombineFiles : public testing::Test {
protected:
    // A file whose scene k has atoms at (base + k, i, 0), i counting them, and the given bonds.
    static QZContent File(int molType, int nMol, int nScene, int base, std::vector<TBondRecord> bonds)
    {
        TQZHeader h = test::MakeHeader(molType, nMol, static_cast<int>(bonds.size()), nScene);
        QZContent c = test::PatternContent(QZWidth::QZ32, h);
        for (int k = 1; k <= nScene; ++k) {
            int i = 0;
            // X carries base plus the scene number, so each output atom shows which input and
            // scene it came from; Y counts atoms modulo 1000.
            for (TAtomRecord& atom : c.scenes[k - 1].atoms)
                atom = {atom.Color, base + k, i++ % 1000, 0};
            // Every scene of the file holds the same bond records.
            c.scenes[k - 1].bonds = bonds;
        }
        return c;
    }

    QZContent Combine(const QZContent& in1, const QZContent& in2)
    {
        // Both inputs are rewritten on each call, so a test may call Combine in a loop.
        test::WriteQZ(a, in1);
        test::WriteQZ(b, in2);
        EXPECT_EQ(CombineQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
        return test::ReadQZ(out);
    }

    test::TempDir dir;
    std::string a = dir.file("a.qz");
    std::string b = dir.file("b.qz");
    std::string out = dir.file("out.qz");
    test::RecordingContext rec;
};

TEST_F(CombineFiles, SizesOnePerAtomAndInput2sBondsAfterInput1sAtoms)
{
    // Input 1 has two molecules of three atoms, six atoms in all; Input 2 is MolType 0 with four
    // atoms. The joined file therefore has ten one-atom molecules.
    QZContent in1 = File(3, 2, 3, 100, {{130, 1, 4}});
    in1.sizes = {1.1, 1.2, 1.3};
    QZContent in2 = File(0, 4, 3, 200, {{140, 1, 2}, {UnusedBondColor, 3, 4}});
    in2.sizes = {2.1, 2.2, 2.3, 2.4};
    in2.header.Vlx1 = 5, in2.header.Vlx2 = 20;
    in1.header.Vlx1 = 0, in1.header.Vlx2 = 10;

    const QZContent got = Combine(in1, in2);
    // Expected header: Input 1's, with MolType 0, NMol 6 + 4, NBond 1 + 2, and x from the lower 0
    // to the higher 20.
    TQZHeader want = in1.header;
    want.MolType = 0;
    want.NMol = 10;
    want.NBond = 3;
    want.Vlx1 = 0, want.Vlx2 = 20;
    EXPECT_EQ(got.header, want);
    // Input 1's per-molecule sizes repeat for each of its two molecules, then Input 2's four
    // follow.
    EXPECT_EQ(got.sizes, (std::vector<double>{1.1, 1.2, 1.3, 1.1, 1.2, 1.3, 2.1, 2.2, 2.3, 2.4}));
    ASSERT_EQ(got.scenes.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const SceneData& scene = got.scenes[k - 1];
        ASSERT_EQ(scene.atoms.size(), 10u);
        // Atom 5 is Input 1's last, at 100 + k; atom 6 is Input 2's first, at 200 + k.
        EXPECT_EQ(scene.atoms[5].X, 100 + k);
        EXPECT_EQ(scene.atoms[6].X, 200 + k);
        // With A1 = 6, 1-2 becomes 7-8; an unused record is shifted too and stays unused.
        EXPECT_EQ(scene.bonds, (std::vector<TBondRecord>{{130, 1, 4}, {140, 7, 8}, {UnusedBondColor, 9, 10}}));
    }
    EXPECT_EQ(rec.progress.captions, std::vector<std::string>{"Now combinig QZ..."});
    // One position before the scenes and one after each; k * 100 / 3 truncated gives 33 and 66.
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 33, 66, 100}));
    // The finished output is handed to the shell once.
    EXPECT_EQ(rec.shell.opened, std::vector<std::string>{out});
}

// The shorter input's last scene stands for it in every later step, its bonds shifted once.
TEST_F(CombineFiles, ShorterInputRepeatsItsLastScene)
{
    const struct {
        int nScene1, nScene2;
    } cases[] = {{10, 4}, {4, 10}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nScene1 << " and " << c.nScene2 << " scenes");
        const QZContent in1 = File(1, 2, c.nScene1, 100, {{130, 1, 2}});
        const QZContent in2 = File(2, 1, c.nScene2, 200, {{140, 1, 2}});
        const QZContent got = Combine(in1, in2);
        const int n = std::max(c.nScene1, c.nScene2);
        ASSERT_EQ(got.header.NScene, n);
        for (int k = 1; k <= n; ++k) {
            const SceneData& scene = got.scenes[k - 1];
            // min(k, nScene) picks the expected scene: past an input's end, its last scene
            // repeats.
            EXPECT_EQ(scene.atoms[0].X, 100 + std::min(k, c.nScene1)) << "scene " << k;
            EXPECT_EQ(scene.atoms[2].X, 200 + std::min(k, c.nScene2)) << "scene " << k;
            EXPECT_EQ(scene.bonds, (std::vector<TBondRecord>{{130, 1, 2}, {140, 3, 4}})) << "scene " << k;
        }
    }
}

TEST_F(CombineFiles, InputWithoutScenesGivesAtomsAtZeroAndUnusedBonds)
{
    // Input 1 has no scenes. Its two atoms come out as default records and its bond as unused with
    // numbers 0, while Input 2's 1-3 becomes 3-5, past the two atoms.
    const QZContent in1 = File(1, 2, 0, 100, {{130, 1, 2}});
    const QZContent in2 = File(0, 3, 2, 200, {{140, 1, 3}});
    const QZContent got = Combine(in1, in2);
    ASSERT_EQ(got.header.NScene, 2);
    for (const SceneData& scene : got.scenes) {
        EXPECT_EQ(scene.atoms[0], TAtomRecord{});
        EXPECT_EQ(scene.atoms[1], TAtomRecord{});
        EXPECT_EQ(scene.bonds, (std::vector<TBondRecord>{{UnusedBondColor, 0, 0}, {140, 3, 5}}));
    }
}

TEST_F(CombineFiles, TimesMustBeEqualAndAreTestedBeforeTheOutputExists)
{
    const struct {
        double time0, dt;
        std::string message;
    } cases[] = {
        {5.5, 0.004, "Dt is different!"},
        {6.5, 0.004, "Time0 is different!"},
        {6.5, 0.002, "Time0 is different!"},
    };
    const QZContent in1 = File(1, 2, 2, 100, {});
    for (const auto& c : cases) {
        QZContent in2 = File(1, 2, 2, 200, {});
        in2.header.Time0 = c.time0;
        in2.header.Dt = c.dt;
        test::WriteQZ(a, in1);
        test::WriteQZ(b, in2);
        // Removed first, so the check below shows that the refused run did not create it.
        std::filesystem::remove(out);
        try {
            CombineQZFiles({a, b, out}, rec.ctx);
            ADD_FAILURE() << "not refused";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(CombineFiles, OutputIsQZ16OnlyWhenBothInputsAre)
{
    const struct {
        QZWidth w1, w2, want;
    } cases[] = {
        {QZWidth::QZ16, QZWidth::QZ16, QZWidth::QZ16},
        {QZWidth::QZ16, QZWidth::QZ32, QZWidth::QZ32},
        {QZWidth::QZ32, QZWidth::QZ16, QZWidth::QZ32},
    };
    for (const auto& c : cases) {
        QZContent in1 = File(1, 2, 2, 100, {{130, 1, 2}});
        QZContent in2 = File(1, 3, 2, -200, {{140, 2, 3}});
        in1.width = c.w1;
        in2.width = c.w2;
        const QZContent got = Combine(in1, in2);
        EXPECT_EQ(got.width, c.want);
        // Atom 4 is Input 2's third atom in scene 2, at -200 + 2; Input 2's bond 2-3 shifts by
        // Input 1's two atoms to 4-5.
        EXPECT_EQ(got.scenes[1].atoms[4].X, -198);
        EXPECT_EQ(got.scenes[1].bonds[1], (TBondRecord{140, 4, 5}));
    }
}

TEST_F(CombineFiles, QZ16RefusesWhatItCannotHold)
{
    // Joined atom count beyond 65535: refused before the output exists.
    QZContent big1 = File(1, 40000, 0, 0, {});
    QZContent big2 = File(1, 30000, 0, 0, {});
    big1.width = big2.width = QZWidth::QZ16;
    test::WriteQZ(a, big1);
    test::WriteQZ(b, big2);
    EXPECT_THROW(CombineQZFiles({a, b, out}, rec.ctx), Refusal);
    EXPECT_FALSE(std::filesystem::exists(out));

    // A used bond whose shifted atom number passes 65535: refused at its scene,
    // leaving the scenes before it. An unused one keeps its low 16 bits.
    QZContent in1 = File(1, 10000, 2, 0, {});
    // In scene 1, the unused record's 60000 shifts by 10000 to 70000, and the used record becomes
    // 10001-10001. Scene 2's used 1-60000 becomes 10001-70000, which is refused.
    QZContent in2 = File(1, 1, 2, 0, {{UnusedBondColor, 60000, 1}, {140, 1, 1}});
    in2.scenes[1].bonds[1] = {140, 1, 60000};
    in1.width = in2.width = QZWidth::QZ16;
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);
    try {
        CombineQZFiles({a, b, out}, rec.ctx);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_NE(std::string(e.what()).find("70000"), std::string::npos) << e.what();
    }
    const QZContent got = test::ReadQZ(out);
    ASSERT_EQ(got.header.NScene, 1);
    // 70000 - 65536 is 4464, the number stored for the unused record's first atom; its second is 1
    // + 10000.
    EXPECT_EQ(got.scenes[0].bonds[0], (TBondRecord{UnusedBondColor, 70000 - 65536, 10001}));
}

} // namespace
} // namespace rv
