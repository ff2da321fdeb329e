// The fuzz bodies of the text inputs over many mutations of valid files, so
// that every test run (without clang's libFuzzer) throws damaged position and
// setup files at head reading, the Make run and the setup files, and damaged
// trajectories at the import readers.
#include "fuzz/ExerciseTextInputs.h"
#include "fuzz/ExerciseTrajectoryInput.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace rv {
namespace {

// Changes a few characters, mostly to ones that mean something in these
// files, and sometimes cuts the text short.
std::string Mutate(const std::string& seed, std::mt19937& random)
{
    static constexpr char Alphabet[] = " \t\r\n0123456789.-+eE=()x\xff";
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        const char c = random() % 8 == 0 ? '\0' : Alphabet[random() % (sizeof Alphabet - 1)];
        switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        default: text.erase(at, 1); break;
        }
    }
    if (random() % 5 == 0)
        text.resize(random() % (text.size() + 1));
    return text;
}

template <typename Body>
void RunMutations(const std::string& seed, unsigned rounds, Body body)
{
    test::TempDir dir;
    std::mt19937 random(20261216);
    for (unsigned round = 0; round < rounds; ++round) {
        const std::string text = Mutate(seed, random);
        body(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), dir.file(""));
    }
}

TEST(TextInputMutation, DamagedPositionFilesNeverBreakAnOutput)
{
    // The layout's items: MolType 2, NMol1 3, NMol2 2, 3 scenes, the region,
    // times and two numbers passed over; then 10 atoms a scene.
    std::string seed = "2 3 2 3\n10.0\n0.0 0.5\n7 1.5\n";
    for (int k = 0; k < 3; ++k)
        for (int atom = 0; atom < 10; ++atom)
            seed += std::to_string(atom) + ".25 " + std::to_string(k) + " -1.5\n";
    RunMutations(seed, 400, fuzz::ExercisePositionInput);
}

TEST(TextInputMutation, DamagedSetupFilesLoadSaveAndLoad)
{
    const std::string seed = "Mol. Type\r\nNum. of Mol. 1\r\nint\r\nRegion Size\r\nRegeonCenter(0,0,0)=true\r\n"
                             "MaskFile=true\r\nBondLength(1-1)=1.5\r\nBondLength(1-2)=2.5\r\nBondLength(2-2)=3.5\r\n";
    RunMutations(seed, 400, fuzz::ExerciseSetupInput);
}

TEST(TextInputMutation, DamagedTrajectoriesReadOrRefuse)
{
    // The first byte picks the reader: LAMMPS dump, XYZ, .gro.
    const std::string seeds[] = {
        "\x01ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\n"
        "ITEM: ATOMS id type x y z\n1 1 1.0 2.0 3.0\n2 1 4.0 5.0 6.0\nITEM: TIMESTEP\n5\nITEM: NUMBER OF ATOMS\n2\n"
        "ITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\nITEM: ATOMS id type x y z\n2 1 4.5 5.0 6.0\n1 1 1.5 2.0 3.0\n",
        "\x02" "2\nLattice=\"10 0 0 0 10 0 0 0 10\" Properties=species:S:1:pos:R:3 Time=0.5\nAr 1.0 2.0 3.0\n"
        "Ar 4.0 5.0 6.0\n2\nTime=1.0\nAr 1.5 2.0 3.0\nAr 4.5 5.0 6.0\n",
        "\x03water t= 0.0\n    2\n    1SOL     OW    1   0.126   1.624   1.679\n"
        "    1SOL    HW1    2   0.190   1.661   1.747\n   1.86206   1.86206   1.86206\n",
    };
    for (const std::string& seed : seeds)
        RunMutations(seed, 400, fuzz::ExerciseTrajectoryInput);
}

} // namespace
} // namespace rv
