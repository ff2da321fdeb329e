#include "fileops/PickUpMolecules.h"

#include "fileops/FileOperationTable.h"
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
    KeptMolecules(std::vector<MoleculeRange> ranges, std::int32_t nMol, int atomsPerMolecule)
        : ranges_(std::move(ranges)), nMol_(nMol), atomsPerMolecule_(atomsPerMolecule)
    {
        for (const MoleculeRange& range : ranges_) {
            keptBefore_.push_back(count_);
            count_ += range.last - range.first + 1;
        }
    }

    const std::vector<MoleculeRange>& ranges() const { return ranges_; }
    std::int32_t count() const { return static_cast<std::int32_t>(count_); }

    // A used bond to a dropped molecule becomes unused, its numbers left as
    // they were; any other used bond is renumbered to the kept atoms.
    void apply(TBondRecord& bond) const
    {
        if (bond.Color == UnusedBondColor)
            return;
        if (isDropped(moleculeOf(bond.Atom1)) || isDropped(moleculeOf(bond.Atom2))) {
            bond.Color = UnusedBondColor;
            return;
        }
        bond.Atom1 = renumbered(bond.Atom1);
        bond.Atom2 = renumbered(bond.Atom2);
    }

private:
    // Molecule of atom number e: 0 below the first atom, nMol + 1 past the last.
    std::int64_t moleculeOf(std::int32_t e) const
    {
        if (e < 1)
            return 0;
        return std::min<std::int64_t>((std::int64_t{e} - 1) / atomsPerMolecule_ + 1, std::int64_t{nMol_} + 1);
    }

    // How many ranges start at or before `molecule`.
    std::size_t rangesStartingBy(std::int64_t molecule) const
    {
        return static_cast<std::size_t>(
            std::ranges::upper_bound(ranges_, molecule, {}, [](const MoleculeRange& r) { return std::int64_t{r.first}; }) -
            ranges_.begin());
    }

    bool isDropped(std::int64_t molecule) const
    {
        if (molecule < 1 || molecule > nMol_)
            return false;
        const std::size_t n = rangesStartingBy(molecule);
        return n == 0 || molecule > ranges_[n - 1].last;
    }

    std::int64_t droppedBefore(std::int64_t molecule) const
    {
        if (molecule < 1)
            return 0;
        const std::size_t n = rangesStartingBy(molecule - 1);
        std::int64_t keptBefore = 0;
        if (n > 0)
            keptBefore = keptBefore_[n - 1] + std::min<std::int64_t>(ranges_[n - 1].last, molecule - 1) - ranges_[n - 1].first + 1;
        return molecule - 1 - keptBefore;
    }

    std::int32_t renumbered(std::int32_t e) const
    {
        return static_cast<std::int32_t>(e - std::int64_t{atomsPerMolecule_} * droppedBefore(moleculeOf(e)));
    }

    std::vector<MoleculeRange> ranges_;
    std::vector<std::int64_t> keptBefore_;  // [i]: kept molecules in the ranges before range i
    std::int64_t count_ = 0;
    std::int32_t nMol_;
    int atomsPerMolecule_;
};

// A file of single atoms has one size per molecule: only the kept ones stay.
std::vector<double> KeptSizes(const TQZHeader& h, std::vector<double> sizes, const KeptMolecules& molecules)
{
    if (h.MolType != 0)
        return sizes;
    std::vector<double> kept;
    for (const MoleculeRange& range : molecules.ranges())
        kept.insert(kept.end(), sizes.begin() + (range.first - 1), sizes.begin() + range.last);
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
    const KeptMolecules molecules(ParseMoleculeList(*list, h.NMol), h.NMol, m);

    TQZHeader picked = h;
    picked.NMol = molecules.count();
    const std::vector<double> sizes = KeptSizes(h, input.readSizes(), molecules);

    SceneBuffers scene = BuffersForReading(input);
    // Sized like the input's buffers: nothing when it has no scenes.
    SceneBuffers kept(h.NScene > 0 ? picked : TQZHeader{});
    std::vector<TAtomRecord>& keptAtoms = kept.atoms;
    QZWriter output(paths.output, input.width());
    output.writeHeader(picked);
    output.writeSizes(sizes);

    return RunSceneLoop(output, ctx, CaptionOf(FileOperation::PickUpMolecules), h.NScene, [&](int) {
        input.readScene(scene.atoms, scene.bonds);
        auto out = keptAtoms.begin();
        for (const MoleculeRange& range : molecules.ranges())
            out = std::copy(scene.atoms.begin() + std::ptrdiff_t{range.first - 1} * m,
                            scene.atoms.begin() + std::ptrdiff_t{range.last} * m, out);
        for (TBondRecord& bond : scene.bonds)
            molecules.apply(bond);
        output.writeScene(keptAtoms, scene.bonds);
    });
}

} // namespace rv
