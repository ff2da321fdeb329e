#include "import/FirstFrameBonds.h"

#include "bonds/CellListBondSearch.h"
#include "common/Errors.h"
#include "common/PrintableText.h"
#include "make/ScaleCoordinate.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace rv {

ChosenBondTable ChooseBondTable(ImportedTrajectory& trajectory, const MoleculeGroups& groups,
                                const RegionSizes& region, const BondLengths& lengths)
{
    if (!trajectory.nextScene())
        throw Refusal(fmt::format("{} holds no complete frame.", QuotedPath(trajectory.path())));
    const auto& xyz = trajectory.scene();
    const auto atomCount = static_cast<std::size_t>(groups.nMol) * static_cast<std::size_t>(groups.atomsPerMolecule());
    // Counts or a region the run will refuse are the run's to report.
    if (atomCount != xyz.size() || groups.nMol1 < 0 || groups.nMol1 > groups.nMol ||
        !(region.x > 0 && region.y > 0 && region.z > 0))
        return {0, MinBondRecords};
    std::vector<TAtomRecord> atoms(xyz.size());
    for (std::size_t n = 0; n < atoms.size(); ++n) {
        // A coordinate out of range is the run's to report, in its scene 1.
        if (!ScaleCoordinate(xyz[n][0], atoms[n].X) || !ScaleCoordinate(xyz[n][1], atoms[n].Y) ||
            !ScaleCoordinate(xyz[n][2], atoms[n].Z))
            return {0, MinBondRecords};
    }
    CellListBondSearch cells;
    const std::int64_t first = CountBondRecords(groups, region, lengths, atoms, cells);
    return {first, std::max(first + (first + 3) / 4, MinBondRecords)};
}

} // namespace rv
