// Writes a LAMMPS text dump (dump custom: id type x y z) of ATOMS atoms at
// random places in the benchmark cube, FRAMES frames, five decimals, and
// prints the cube's side.
// Usage: make_lammps_dump OUT ATOMS FRAMES
#include "bench/RandomScene.h"

#include <fmt/format.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT ATOMS FRAMES\n", argv[0]);
        return 2;
    }
    const int atoms = std::stoi(argv[2]);
    const int frames = std::stoi(argv[3]);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const double side = static_cast<double>(rv::bench::CubeSideHundredths(atoms)) / 100;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> place(0, side);
    fmt::memory_buffer text;
    for (int f = 0; f < frames; ++f) {
        fmt::format_to(std::back_inserter(text),
                       "ITEM: TIMESTEP\n{}\nITEM: NUMBER OF ATOMS\n{}\nITEM: BOX BOUNDS pp pp pp\n"
                       "0 {}\n0 {}\n0 {}\nITEM: ATOMS id type x y z\n",
                       100 * f, atoms, side, side, side);
        for (int i = 1; i <= atoms; ++i)
            fmt::format_to(std::back_inserter(text), "{} {} {:.5f} {:.5f} {:.5f}\n", i, 1 + i % 2, place(rng),
                           place(rng), place(rng));
        std::fwrite(text.data(), 1, text.size(), out);
        text.clear();
    }
    std::fclose(out);
    std::printf("%g\n", side);
    return 0;
}
