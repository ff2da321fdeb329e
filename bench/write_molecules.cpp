// Writes the benchmark scene of N molecules for another program to search:
// the cube's side, then x, y, z of each molecule, as little-endian doubles in
// the position file's unit. Usage: write_molecules N OUT
#include "bench/RandomScene.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N OUT\n", argv[0]);
        return 2;
    }
    const rv::bench::RandomScene scene = rv::bench::MakeRandomScene(std::stoi(argv[1]));
    std::vector<double> values = {scene.region.x};
    for (const rv::TAtomRecord& atom : scene.atoms) {
        for (std::int32_t c : {atom.X, atom.Y, atom.Z})
            values.push_back(c * 0.01);
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(values.data(), sizeof(double), values.size(), out) != values.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
