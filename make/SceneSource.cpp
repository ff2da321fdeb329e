#include "make/SceneSource.h"

#include "common/Errors.h"
#include "make/SkipScene.h"

#include <fmt/format.h>

namespace rv {

namespace {

// The second group's colours of scene `scene`: from `mask` after the first
// scene, else the default colour.
template <class MaskReader>
void ColourSecondGroup(int scene, MaskReader* mask, int defaultColor, const MoleculeGroups& groups,
                       std::span<TAtomRecord> atoms)
{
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

} // namespace

bool SceneSource::takeScene(int scene, SourceScene&, std::span<TAtomRecord> atoms, RegionSizes& region)
{
    readScene(scene, atoms);
    region = sceneRegion().value_or(region);
    return true;
}

void ReadSourceScene(int scene, SceneSource& source, PosTextReader* mask, int defaultColor,
                     const MoleculeGroups& groups, std::span<TAtomRecord> atoms)
{
    source.readScene(scene, atoms);
    ColourSecondGroup(scene, mask, defaultColor, groups, atoms);
}

void ParseSourceScene(int scene, SceneSource& source, SourceScene& state, WordsReader* mask, int defaultColor,
                      const MoleculeGroups& groups, std::span<TAtomRecord> atoms)
{
    source.parseScene(scene, state, atoms);
    ColourSecondGroup(scene, mask, defaultColor, groups, atoms);
}

void SkipSourceScene(int scene, SceneSource& source, PosTextReader* mask, const MoleculeGroups& groups)
{
    source.skipScene(scene);
    SkipMaskScene(scene, mask, groups);
}

} // namespace rv
