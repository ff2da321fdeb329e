// Reads every scene of a head-less position file with the Make run's own
// reader into one scene's atom records, as a Make run on one thread does,
// and does nothing else: the cheapest exact parse of the text, which the
// Make run (NBond 0) is measured against. With "take", only the serial pass
// of a Make run on more threads: each scene's text copied, not parsed. With
// "write OUT NBOND", all that runs on one thread in a Make run on more: the
// serial pass, and the writing of each scene's bytes (QZ32, NBOND bond
// records), packed elsewhere, to OUT.
// Usage: read_scenes FILE MOLECULES SCENES [take | write OUT NBOND]
#include "make/ReadScene.h"
#include "make/SceneText.h"
#include "qzformat/QZWriter.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool write = argc == 7 && std::string(argv[4]) == "write";
    const bool takeOnly = (argc == 5 && std::string(argv[4]) == "take") || write;
    if (argc != 4 && !takeOnly) {
        std::fprintf(stderr, "usage: %s FILE MOLECULES SCENES [take | write OUT NBOND]\n", argv[0]);
        return 2;
    }
    rv::PosTextReader reader;
    if (!reader.open(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const int molecules = std::stoi(argv[2]);
    const int scenes = std::stoi(argv[3]);
    const rv::MoleculeGroups groups{1, molecules, molecules};
    std::vector<rv::TAtomRecord> atoms(static_cast<std::size_t>(molecules));
    rv::SceneText text;
    long long sum = 0;
    try {
        std::unique_ptr<rv::QZWriter> out;
        rv::PackedScene packed;
        if (write) {
            const rv::TQZHeader h{1, molecules, std::stoi(argv[6]), scenes};
            out = std::make_unique<rv::QZWriter>(argv[5], rv::QZWidth::QZ32);
            out->writeHeader(h);
            out->writeSizes(std::vector<double>(1, 1.0));
            packed.atoms.assign(static_cast<std::size_t>(molecules * rv::AtomRecordBytes(rv::QZWidth::QZ32)), 1);
            packed.bonds.assign(static_cast<std::size_t>(h.NBond * rv::BondRecordBytes(rv::QZWidth::QZ32)), 255);
        }
        for (int k = 1; k <= scenes; ++k) {
            if (takeOnly) {
                if (!rv::TakeSceneText(k, reader, nullptr, groups, text))
                    throw std::runtime_error(reader.describeFailure("scene " + std::to_string(k)));
                sum += static_cast<long long>(text.pos.words.size());
                if (out)
                    out->writePackedScene(packed.atoms, packed.bonds);
            } else {
                rv::ReadScene(k, reader, nullptr, 0, groups, atoms);
                sum += atoms.back().X;
            }
        }
        if (out)
            out->finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%d scenes, checksum %lld\n", scenes, sum);
    return 0;
}
