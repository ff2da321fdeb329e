#include "make/SkipScene.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <cstdint>

namespace rv {

namespace {

void SkipPositions(int scene, PosTextReader& pos, const MoleculeGroups& groups)
{
    const std::int64_t atoms = std::int64_t{groups.nMol} * groups.atomsPerMolecule();
    if (!pos.skipWords(3 * atoms))
        throw FileError(pos.describeFailure(fmt::format("scene {}", scene)));
}

} // namespace

void SkipScene(int scene, PosTextReader& pos, PosTextReader* mask, const MoleculeGroups& groups)
{
    SkipPositions(scene, pos, groups);
    SkipMaskScene(scene, mask, groups);
}

void SkipScene(int scene, PosTextReader& pos, const WordsText* mask, const std::string& maskPath,
               const MoleculeGroups& groups)
{
    SkipPositions(scene, pos, groups);
    // The text holds every value the scene needs unless the file stopped first.
    if (mask != nullptr && mask->end != PosTextReader::Failure::None)
        throw FileError(DescribeReadFailure(maskPath, mask->end, {}, fmt::format("scene {}", scene)));
}

void SkipMaskScene(int scene, PosTextReader* mask, const MoleculeGroups& groups)
{
    if (mask != nullptr && scene > 1 && !mask->skipWords(groups.nMol - groups.nMol1))
        throw FileError(mask->describeFailure(fmt::format("scene {}", scene)));
}

} // namespace rv
