// The fuzz target's body over many mutations of valid files, so that every
// test run (without clang's libFuzzer) still throws damaged files at the readers.
#include "fuzz/ExerciseQZInput.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <random>

namespace rv {
namespace {

TEST(QZMutation, DamagedFilesNeverCrashTheReaders)
{
    test::TempDir dir;
    std::mt19937 random(20261215);
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::MakeQZFile(dir.file("seed.qz"), width, test::MakeHeader(2, 3, 2, 3));
        const test::Bytes seed = test::ReadBytes(dir.file("seed.qz"));
        for (int round = 0; round < 400; ++round) {
            test::Bytes bytes = seed;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                // Mostly in the signature and header, where counts live.
                const std::size_t limit = random() % 2 ? 32 + 80 : bytes.size();
                bytes[random() % limit] = static_cast<std::uint8_t>(random());
            }
            if (random() % 4 == 0)
                bytes.resize(random() % bytes.size());
            fuzz::ExerciseQZInput(bytes.data(), bytes.size(), dir.file(""));
        }
    }
}

} // namespace
} // namespace rv
