// The fuzz bodies of the text inputs over many mutations of valid files, so
// that every test run (without clang's libFuzzer) throws damaged position and
// setup files at head reading, the Make run and the setup files.
#include "fuzz/ExerciseTextInputs.h"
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

} // namespace
} // namespace rv
