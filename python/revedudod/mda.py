"""QZ files as MDAnalysis Universes.

Importing this module registers the format "QZ" with MDAnalysis::

    import MDAnalysis as mda
    import revedudod.mda
    u = mda.Universe("run.qz")       # one residue per molecule, colour code as type
    revedudod.mda.bonds(u)           # the current scene's bonds, M x 2 atom indices

Positions are in the file's length unit (MDAnalysis is not told a unit),
times in ps; each scene's box is the file's region, a rectangle.
"""
import numpy as np
from MDAnalysis.coordinates.base import ReaderBase
from MDAnalysis.core.topology import Topology
from MDAnalysis.core.topologyattrs import Atomids, Atomnames, Atomtypes, Resids, Resnums, Segids
from MDAnalysis.topology.base import TopologyReaderBase

from . import QZFile

__all__ = ["QZParser", "QZReader", "bonds", "scene"]


class QZParser(TopologyReaderBase):
    """The atoms of a QZ file: molecules as residues, the first scene's colour
    codes as atom types (and names)."""

    format = "QZ"

    def parse(self, **kwargs):
        f = QZFile(self.filename)
        per_molecule = f.mol_type or 1
        codes = f[0].colors if len(f) else np.zeros(f.n_atoms, np.uint8)
        types = codes.astype(str).astype(object)
        molecules = np.arange(f.n_mol)
        attrs = [Atomids(np.arange(f.n_atoms) + 1), Atomnames(types.copy()), Atomtypes(types),
                 Resids(molecules + 1), Resnums(molecules + 1), Segids(np.array(["SYSTEM"], dtype=object))]
        return Topology(f.n_atoms, f.n_mol, 1, attrs=attrs,
                        atom_resindex=np.repeat(molecules, per_molecule),
                        residue_segindex=np.zeros(f.n_mol, dtype=int))


class QZReader(ReaderBase):
    """The complete scenes of a QZ file, read by number."""

    format = "QZ"
    units = {"time": "ps", "length": None}

    def __init__(self, filename, convert_units=True, **kwargs):
        super().__init__(filename, convert_units=convert_units, **kwargs)
        self._file = QZFile(self.filename)
        self.n_atoms = self._file.n_atoms
        region = self._file.region
        self._dimensions = np.concatenate([region[:, 1] - region[:, 0], [90.0, 90.0, 90.0]])
        self._scene = None
        self.ts = self._Timestep(self.n_atoms, **self._ts_kwargs)
        self._read_frame(0)

    @property
    def n_frames(self):
        return len(self._file)

    def _read_frame(self, frame):
        if not 0 <= frame < self.n_frames:
            raise IOError(f"{self.filename} has no complete scene {frame}")
        self._scene = self._file[frame]
        self.ts.frame = frame
        self.ts.positions = self._scene.positions
        self.ts.dimensions = self._dimensions
        self.ts.data["time"] = self._scene.time
        self.ts.data["dt"] = self._file.dt
        return self.ts

    def _read_next_timestep(self, ts=None):
        if self.ts.frame + 1 >= self.n_frames:
            raise IOError("the scenes of the QZ file are all read")
        return self._read_frame(self.ts.frame + 1)

    def _reopen(self):
        self.ts.frame = -1

    def close(self):
        pass

    def scene(self):
        """The current scene, as QZFile gives it."""
        return self._scene


def scene(universe):
    """The revedudod.Scene of the universe's current frame (a QZ universe)."""
    reader = universe.trajectory
    if not isinstance(reader, QZReader):
        raise TypeError("the universe's trajectory is not a QZ file")
    return reader.scene()


def bonds(universe):
    """The bonds of the current scene: M x 2 atom indices (from 0)."""
    return scene(universe).bonds
