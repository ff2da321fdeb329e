// Reads every scene of a head-less position file with the Make run's own
// reader into one scene's atom records, as a Make run on one thread does,
// and does nothing else: the cheapest exact parse of the text, which the
// Make run (NBond 0) is measured against. With "take", only the serial pass
// of a Make run on more threads: each scene's text copied, not parsed.
// Usage: read_scenes FILE MOLECULES SCENES [take]
#include "make/ReadScene.h"
#include "make/SceneText.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool takeOnly = argc == 5 && std::string(argv[4]) == "take";
    if (argc != 4 && !takeOnly) {
        std::fprintf(stderr, "usage: %s FILE MOLECULES SCENES [take]\n", argv[0]);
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
        for (int k = 1; k <= scenes; ++k) {
            if (takeOnly) {
                if (!rv::TakeSceneText(k, reader, nullptr, groups, text))
                    throw std::runtime_error(reader.describeFailure("scene " + std::to_string(k)));
                sum += static_cast<long long>(text.pos.words.size());
            } else {
                rv::ReadScene(k, reader, nullptr, 0, groups, atoms);
                sum += atoms.back().X;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%d scenes, checksum %lld\n", scenes, sum);
    return 0;
}
