// Reads every scene of a head-less position file with the Make run's own
// reader into one scene's atom records, as a Make run on one thread does,
// and does nothing else: the cheapest exact parse of the text, which the
// Make run (NBond 0) is measured against. With "spans", only the finding of
// each scene's text by counting words, which the threads of a Make run on
// more threads share. With "write OUT NBOND", all that runs on one thread
// in a Make run on more: the writing of each scene's bytes (QZ32, NBOND bond
// records), packed elsewhere, to OUT.
// Usage: read_scenes FILE MOLECULES SCENES [spans | write OUT NBOND]
#include "make/ReadScene.h"
#include "posfile/SceneSpans.h"
#include "qzformat/QZWriter.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rv;

long long ReadAll(PosTextReader& reader, const MoleculeGroups& groups, int scenes)
{
    std::vector<TAtomRecord> atoms(static_cast<std::size_t>(groups.nMol));
    long long sum = 0;
    for (int k = 1; k <= scenes; ++k) {
        ReadScene(k, reader, nullptr, 0, groups, atoms);
        sum += atoms.back().X;
    }
    return sum;
}

long long FindAll(const PosTextReader& reader, const MoleculeGroups& groups, int scenes)
{
    SceneSpans spans(reader.file(), reader.offset(), 3 * std::int64_t{groups.nMol});
    std::vector<char> scratch(spans.scratchBytes());
    long long sum = 0;
    for (int k = 1; k <= scenes; ++k)
        sum += spans.find(k, scratch).end;
    return sum;
}

void WriteAll(const std::string& path, const MoleculeGroups& groups, int nBond, int scenes)
{
    const TQZHeader h{1, groups.nMol, nBond, scenes};
    QZWriter out(path, QZWidth::QZ32);
    out.writeHeader(h);
    out.writeSizes(std::vector<double>(1, 1.0));
    const std::vector<std::uint8_t> atoms(static_cast<std::size_t>(groups.nMol * AtomRecordBytes(QZWidth::QZ32)), 1);
    const std::vector<std::uint8_t> bonds(static_cast<std::size_t>(nBond * BondRecordBytes(QZWidth::QZ32)), 255);
    for (int k = 1; k <= scenes; ++k)
        out.writePackedScene(atoms, bonds);
    out.finish();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 4 ? argv[4] : "";
    if (!(argc == 4 || (argc == 5 && mode == "spans") || (argc == 7 && mode == "write"))) {
        std::fprintf(stderr, "usage: %s FILE MOLECULES SCENES [spans | write OUT NBOND]\n", argv[0]);
        return 2;
    }
    PosTextReader reader;
    if (!reader.open(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const int molecules = std::stoi(argv[2]);
    const int scenes = std::stoi(argv[3]);
    const MoleculeGroups groups{1, molecules, molecules};
    try {
        long long sum = 0;
        if (mode == "write")
            WriteAll(argv[5], groups, std::stoi(argv[6]), scenes);
        else if (mode == "spans")
            sum = FindAll(reader, groups, scenes);
        else
            sum = ReadAll(reader, groups, scenes);
        std::printf("%d scenes, checksum %lld\n", scenes, sum);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
