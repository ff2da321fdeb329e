#pragma once
// Scenes that reach a Make run from somewhere other than the position file's
// text: a trajectory reader hands its frames straight to the run.
#include "bonds/BondCriterion.h"
#include "bonds/MoleculeGroups.h"
#include "make/SceneText.h"
#include "posfile/PosTextReader.h"
#include "qzformat/QZRecords.h"

#include <memory>
#include <optional>
#include <span>

namespace rv {

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Puts the coordinates of scene `scene` (from 1) into X, Y, Z of
    // `atoms`, in hundredths, leaving the colours alone. Throws FileError
    // naming the input and the scene, Refusal for a value that does not fit.
    virtual void readScene(int scene, std::span<TAtomRecord> atoms) = 0;
    // The region the bonds of the scene just read are found in, when the
    // source has one for each scene (a trajectory's frames each have their
    // own box and periodic axes); nothing: the header's region.
    virtual std::optional<RegionSizes> sceneRegion() const { return std::nullopt; }
    // Passes over scene `scene` without converting it, as a run that makes
    // only later scenes does. Throws FileError naming the input and the
    // scene when it holds no such scene.
    virtual void skipScene(int scene) = 0;

    // readScene in two steps, for a run on several threads. takeScene, for
    // scenes 1, 2, ... in order: what of scene `scene` must be read in
    // order, into `state`, and the scene's region into `region` (left alone
    // where the header's holds); false when the source holds no such scene,
    // whose parseScene then throws. parseScene: the rest, on any thread,
    // for several scenes at once, each with a state of its own from
    // newScene. By default takeScene reads the scene whole.
    virtual std::unique_ptr<SourceScene> newScene() { return std::make_unique<SourceScene>(); }
    virtual bool takeScene(int scene, SourceScene& state, std::span<TAtomRecord> atoms, RegionSizes& region);
    virtual void parseScene(int /*scene*/, SourceScene& /*state*/, std::span<TAtomRecord> /*atoms*/) {}
};

// ReadScene for a scene source: the coordinates from `source`, the second
// group's colours from the mask file or the default colour, as ReadScene
// gives them.
void ReadSourceScene(int scene, SceneSource& source, PosTextReader* mask, int defaultColor,
                     const MoleculeGroups& groups, std::span<TAtomRecord> atoms);

// ReadSourceScene on a thread of a run on several: parseScene, then the
// colours from the scene's words of the mask file (null without one).
void ParseSourceScene(int scene, SceneSource& source, SourceScene& state, WordsReader* mask, int defaultColor,
                      const MoleculeGroups& groups, std::span<TAtomRecord> atoms);

// SkipScene for a scene source: the scene passed over in `source`, its mask
// values in `mask`.
void SkipSourceScene(int scene, SceneSource& source, PosTextReader* mask, const MoleculeGroups& groups);

} // namespace rv
