#pragma once
// How the molecules of a Make run's scene are laid out: NMol molecules of
// MolType atoms each (MolType 0 counting as 1); the first NMol1 form the
// first group, the rest the second.
namespace rv {

struct MoleculeGroups {
    int molType = 0;
    int nMol1 = 0;
    int nMol = 0;

    int atomsPerMolecule() const { return molType == 0 ? 1 : molType; }
};

} // namespace rv
