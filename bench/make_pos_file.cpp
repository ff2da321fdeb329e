// Writes a position file without a head: SCENES scenes of MOLECULES atoms
// at random places in the benchmark cube (number density 0.1), one atom per
// line as "x y z" with five decimals, and prints the cube's side.
// Usage: make_pos_file OUT MOLECULES SCENES
#include "bench/RandomScene.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Appends v / 100000 with five decimals.
char* WriteFixed5(char* out, std::int64_t v)
{
    out = std::to_chars(out, out + 20, v / 100000).ptr;
    *out++ = '.';
    std::int64_t fraction = v % 100000;
    for (int i = 4; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 5;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT MOLECULES SCENES\n", argv[0]);
        return 2;
    }
    const long long molecules = std::stoll(argv[2]);
    const long long scenes = std::stoll(argv[3]);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const std::int64_t side = rv::bench::CubeSideHundredths(molecules) * 1000;  // in 1e-5
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<std::int64_t> place(0, side - 1);
    std::vector<char> buffer(std::size_t{1} << 22);
    std::size_t used = 0;
    for (long long n = 0; n < molecules * scenes; ++n) {
        if (buffer.size() - used < 128) {
            std::fwrite(buffer.data(), 1, used, out);
            used = 0;
        }
        char* p = buffer.data() + used;
        for (int axis = 0; axis < 3; ++axis) {
            p = WriteFixed5(p, place(rng));
            *p++ = axis < 2 ? ' ' : '\n';
        }
        used = static_cast<std::size_t>(p - buffer.data());
    }
    std::fwrite(buffer.data(), 1, used, out);
    const bool writeFailed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || writeFailed) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%.2f\n", static_cast<double>(rv::bench::CubeSideHundredths(molecules)) / 100);
    return 0;
}
