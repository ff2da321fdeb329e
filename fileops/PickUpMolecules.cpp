#include "fileops/PickUpMolecules.h"

#include "fileops/MoleculeList.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace rv {
namespace {

// The kept molecules of a file of m atoms per molecule, and what dropping
// the others does to the atom numbers of its bonds. An atom number e
// belongs to molecule (e - 1) / m + 1; numbers outside the atoms belong to
// none and are only moved down past the dropped molecules below them.
class KeptMolecules {
public:
    KeptMolecules(std::vector<bool> kept, int atomsPerMolecule)
        : kept_(std::move(kept)), atomsPerMolecule_(atomsPerMolecule), droppedUpTo_(kept_.size() + 1, 0)
    {
        for (std::size_t j = 0; j < kept_.size(); ++j)
            droppedUpTo_[j + 1] = droppedUpTo_[j] + (kept_[j] ? 0 : 1);
    }

    bool kept(std::size_t molecule) const { return kept_[molecule]; }
    std::int32_t count() const { return static_cast<std::int32_t>(kept_.size() - droppedUpTo_.back()); }

    // A used bond to a dropped molecule becomes unused, its numbers left as
    // they were; any other used bond is renumbered to the kept atoms.
    void apply(TBondRecord& bond) const
    {
        if (bond.Color == UnusedBondColor)
            return;
        if (touchesDropped(bond.Atom1) || touchesDropped(bond.Atom2)) {
            bond.Color = UnusedBondColor;
            return;
        }
        bond.Atom1 = renumbered(bond.Atom1);
        bond.Atom2 = renumbered(bond.Atom2);
    }

private:
    // 0-based molecule of atom number e; kept_.size() when e is past the last atom.
    std::size_t moleculeOf(std::int32_t e) const
    {
        const std::int64_t molecule = (std::int64_t{e} - 1) / atomsPerMolecule_;
        return static_cast<std::size_t>(std::min<std::int64_t>(molecule, static_cast<std::int64_t>(kept_.size())));
    }
    bool touchesDropped(std::int32_t e) const
    {
        const std::size_t molecule = e >= 1 ? moleculeOf(e) : kept_.size();
        return molecule < kept_.size() && !kept_[molecule];
    }
    std::int32_t renumbered(std::int32_t e) const
    {
        if (e < 1)
            return e;
        return static_cast<std::int32_t>(e - std::int64_t{atomsPerMolecule_} * droppedUpTo_[moleculeOf(e)]);
    }

    std::vector<bool> kept_;
    int atomsPerMolecule_;
    std::vector<std::int32_t> droppedUpTo_;  // [j]: dropped among the first j molecules
};

// A file of single atoms has one size per molecule: only the kept ones stay.
std::vector<double> KeptSizes(const TQZHeader& h, std::vector<double> sizes, const KeptMolecules& molecules)
{
    if (h.MolType != 0)
        return sizes;
    std::vector<double> kept;
    for (std::size_t j = 0; j < sizes.size(); ++j) {
        if (molecules.kept(j))
            kept.push_back(sizes[j]);
    }
    return kept;
}

} // namespace

RunOutcome PickUpMolecules(const FileOpPaths& paths, const MoleculeDialog& dialog, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1});

    QZReader input(paths.input1);
    const TQZHeader& h = input.header();
    const std::optional<std::string> list = dialog(h);
    if (!list)
        return RunOutcome::Nothing;
    const int m = AtomsPerMolecule(h);
    const KeptMolecules molecules(ParseMoleculeList(*list, h.NMol), m);

    TQZHeader picked = h;
    picked.NMol = molecules.count();
    const std::vector<double> sizes = KeptSizes(h, input.readSizes(), molecules);

    QZWriter output(paths.output, input.width());
    output.writeHeader(picked);
    output.writeSizes(sizes);

    SceneBuffers scene(h);
    std::vector<TAtomRecord> keptAtoms(static_cast<std::size_t>(AtomsPerScene(picked)));
    const auto perMolecule = static_cast<std::size_t>(m);
    const RunOutcome outcome = RunSceneLoop(ctx.progress, "Now picking up molecules from QZ...", h.NScene, [&](int) {
        input.readScene(scene.atoms, scene.bonds);
        auto out = keptAtoms.begin();
        for (std::size_t j = 0; j < static_cast<std::size_t>(h.NMol); ++j) {
            if (molecules.kept(j))
                out = std::copy_n(scene.atoms.begin() + static_cast<std::ptrdiff_t>(j * perMolecule), perMolecule, out);
        }
        for (TBondRecord& bond : scene.bonds)
            molecules.apply(bond);
        output.writeScene(keptAtoms, scene.bonds);
    });
    if (outcome != RunOutcome::Done)
        return outcome;
    output.finish();
    ctx.shell.open(paths.output);
    return RunOutcome::Done;
}

} // namespace rv
