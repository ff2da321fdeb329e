#include "make/SceneSource.h"

#include "common/Errors.h"
#include "make/SkipScene.h"

#include <fmt/format.h>

namespace rv {

void ReadSourceScene(int scene, SceneSource& source, PosTextReader* mask, int defaultColor,
                     const MoleculeGroups& groups, std::span<TAtomRecord> atoms)
{
    source.readScene(scene, atoms);
    const std::int64_t perMolecule = groups.atomsPerMolecule();
    const bool fromMask = mask != nullptr && scene > 1;
    std::int64_t n = groups.nMol1 * perMolecule;
    for (int m = groups.nMol1; m < groups.nMol; ++m) {
        int colour = defaultColor;
        if (fromMask && !mask->readInt(colour))
            throw FileError(mask->describeFailure(fmt::format("scene {}", scene)));
        for (std::int64_t i = 0; i < perMolecule; ++i, ++n)
            atoms[static_cast<std::size_t>(n)].Color = static_cast<std::uint8_t>(colour);  // the low 8 bits
    }
}

void SkipSourceScene(int scene, SceneSource& source, PosTextReader* mask, const MoleculeGroups& groups)
{
    source.skipScene(scene);
    SkipMaskScene(scene, mask, groups);
}

} // namespace rv
