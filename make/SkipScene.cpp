#include "make/SkipScene.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <cstdint>

namespace rv {

void SkipScene(int scene, PosTextReader& pos, PosTextReader* mask, const MoleculeGroups& groups)
{
    const std::int64_t atoms = std::int64_t{groups.nMol} * groups.atomsPerMolecule();
    if (!pos.skipWords(3 * atoms))
        throw FileError(pos.describeFailure(fmt::format("scene {}", scene)));
    SkipMaskScene(scene, mask, groups);
}

void SkipMaskScene(int scene, PosTextReader* mask, const MoleculeGroups& groups)
{
    if (mask != nullptr && scene > 1 && !mask->skipWords(groups.nMol - groups.nMol1))
        throw FileError(mask->describeFailure(fmt::format("scene {}", scene)));
}

} // namespace rv
