#include "import/SampledBondTable.h"

#include "bonds/CellListBondSearch.h"
#include "make/ScaleCoordinate.h"

#include <algorithm>
#include <vector>

namespace rv {

namespace {

// The records the bonds of the trajectory's next scene take, found in that
// frame's own box as the run finds them; -1 when the scene or the run's
// values are for the run to refuse.
std::int64_t BondRecordsOfNextScene(ImportedTrajectory& trajectory, const MoleculeGroups& groups,
                                    const BondLengths& lengths)
{
    if (!trajectory.nextScene())
        return -1;
    const auto& xyz = trajectory.scene();
    const RegionSizes& region = trajectory.sceneRegion();
    const auto atomCount = static_cast<std::size_t>(groups.nMol) * static_cast<std::size_t>(groups.atomsPerMolecule());
    if (atomCount != xyz.size() || groups.nMol1 < 0 || groups.nMol1 > groups.nMol)
        return -1;
    std::vector<TAtomRecord> atoms(xyz.size());
    for (std::size_t n = 0; n < atoms.size(); ++n) {
        if (!ScaleCoordinate(xyz[n][0], atoms[n].X) || !ScaleCoordinate(xyz[n][1], atoms[n].Y) ||
            !ScaleCoordinate(xyz[n][2], atoms[n].Z))
            return -1;
    }
    CellListBondSearch cells;
    return CountBondRecords(groups, region, lengths, atoms, cells);
}

} // namespace

ChosenBondTable ChooseBondTable(ImportedTrajectory& trajectory, int frames, const MoleculeGroups& groups,
                                const BondLengths& lengths)
{
    ChosenBondTable table;
    table.sampled = BondRecordsOfNextScene(trajectory, groups, lengths);
    if (frames > 1) {
        for (int frame = 2; frame < frames; ++frame)
            trajectory.passOver();
        table.lastFrame = frames;
        table.sampled = std::max(table.sampled, BondRecordsOfNextScene(trajectory, groups, lengths));
    }
    table.sampled = std::max<std::int64_t>(table.sampled, 0);
    table.records = std::max(table.sampled + (table.sampled + 3) / 4, MinBondRecords);
    return table;
}

} // namespace rv
