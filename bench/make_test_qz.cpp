// Writes a QZ file of the given shape with varied records, for benchmarks.
// Usage: make_test_qz OUT.qz qz16|qz32 MOLTYPE NMOL NBOND NSCENE
#include "qzformat/QZWriter.h"

#include <cstdio>
#include <string>
#include <vector>

// Any failure to parse a count throws from std::stoi, and nothing here catches it.
int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s OUT.qz qz16|qz32 MOLTYPE NMOL NBOND NSCENE\n", argv[0]);
        return 2;
    }
    rv::TQZHeader h;
    h.MolType = std::stoi(argv[3]);
    h.NMol = std::stoi(argv[4]);
    h.NBond = std::stoi(argv[5]);
    h.NScene = std::stoi(argv[6]);
    h.Vlx2 = h.Vly2 = h.Vlz2 = 300;
    h.Dt = 0.5;
    // Any width other than the exact string "qz16" selects QZ32.
    const auto width = std::string(argv[2]) == "qz16" ? rv::QZWidth::QZ16 : rv::QZWidth::QZ32;
    rv::QZWriter writer(argv[1], width);
    writer.writeHeader(h);
    // One size of 1.0 for each entry SizeCount reports for this header.
    writer.writeSizes(std::vector<double>(static_cast<std::size_t>(rv::SizeCount(h)), 1.0));
    std::vector<rv::TAtomRecord> atoms(static_cast<std::size_t>(rv::AtomsPerScene(h)));
    std::vector<rv::TBondRecord> bonds(static_cast<std::size_t>(h.NBond));
    for (int k = 0; k < h.NScene; ++k) {
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            const int n = static_cast<int>(i);
            // Coordinates come from the atom index and the scene number, so each scene differs:
            // atom 2 of scene 1 gets colour 2 and coordinates 75, 181 and 26.
            atoms[i] = {static_cast<std::uint8_t>(n % 16), (n * 37 + k) % 30000, (n * 91 - k) % 30000, (n * 13) % 30000};
        }
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            const int n = static_cast<int>(i);
            // Every third bond, from bond 0 on, gets colour 255 and the rest 120 + n % 9; atom
            // numbers are 1-based and wrap below 60001, so bond 4 gets colour 124 and joins atoms
            // 5 and 29.
            bonds[i] = {static_cast<std::uint8_t>(i % 3 ? 120 + n % 9 : 255), n % 60000 + 1, (n * 7) % 60000 + 1};
        }
        writer.writeScene(atoms, bonds);
    }
    writer.finish();
    return 0;
}
