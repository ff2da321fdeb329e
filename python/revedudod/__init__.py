"""QZ trajectory files in Python, over the same core as qztool and revedudod.

Reading::

    f = revedudod.QZFile("run.qz")
    for scene in f:
        scene.time, scene.positions, scene.colors, scene.bonds, scene.bond_kinds

Making (the Make run: bonds found and atoms coloured as qztool make does)::

    revedudod.make_qz("run.qz", frames, box=(30.0, 30.0, 30.0), n_mol1=500)
"""
import os
import warnings

import numpy as np

from ._core import Error, QZFile, Scene
from ._core import QZWriter as _CoreWriter
from ._core import make as _make

__all__ = ["Error", "QZFile", "Scene", "QZWriter", "make_qz"]


def _region(box):
    """The six region bounds x1 x2 y1 y2 z1 z2 of a box given as three sizes
    (the region starts at 0), six MDAnalysis dimensions (sizes and angles) or
    3 x 2 bounds."""
    b = np.asarray(box, dtype=float)
    if b.shape == (3, 2):
        return [float(v) for v in b.ravel()]
    if b.shape in ((3,), (6,)):
        if b.shape == (6,) and not np.allclose(b[3:], 90.0):
            raise ValueError("the box is not rectangular: a QZ region is")
        return [v for size in b[:3] for v in (0.0, float(size))]
    raise ValueError("box: three sizes, six MDAnalysis dimensions or 3 x 2 bounds")


def _box_sizes(box):
    region = np.reshape(_region(box), (3, 2))
    return region[:, 1] - region[:, 0]


class QZWriter(_CoreWriter):
    """Writes scenes the caller computed: ``write_scene(positions, colors,
    bonds=None, bond_codes=None)``, then ``finish()`` (or use it in a
    ``with`` block; an exception there keeps the complete scenes written)."""

    def __init__(self, path, n_mol, n_scene, box, *, mol_type=0, n_bond=0, time0=0.0, dt=1.0, sizes=None,
                 width=32):
        super().__init__(os.fspath(path), n_mol, n_scene, _region(box), mol_type=mol_type, n_bond=n_bond,
                         time0=time0, dt=dt, sizes=sizes, width=width)


def _is_universe(frames):
    return hasattr(frames, "trajectory") and hasattr(frames, "atoms")


class _UniverseFrames:
    """The positions of a Universe's frames, noting what a QZ file cannot
    hold: a box that changes, times that are not evenly spaced."""

    def __init__(self, universe, box, time0, dt):
        self._trajectory = universe.trajectory
        self._box = np.asarray(box, dtype=float)[:3]
        self._time0, self._dt = time0, dt
        self.box_changed = self.times_uneven = False

    def __iter__(self):
        for k, ts in enumerate(self._trajectory):
            if ts.dimensions is not None and not np.allclose(ts.dimensions[:3], self._box):
                self.box_changed = True
            if not np.isclose(ts.time, self._time0 + k * self._dt):
                self.times_uneven = True
            yield ts.positions

    def notices(self, name):
        if self.box_changed:
            yield f"The box of {name} changes; the QZ region is the first frame's box."
        if self.times_uneven:
            yield f"The frames of {name} are not evenly spaced in time; the QZ file gives time0 + k x dt."


def _first_group_order(mask, n_mol, atoms_per_molecule):
    """Atom order that puts the molecules of `mask` first, each group in its
    own order, and the number of molecules in the first group."""
    m = np.asarray(mask, dtype=bool)
    if m.shape != (n_mol,):
        raise ValueError(f"mask: {n_mol} True/False values, one a molecule")
    molecules = np.concatenate([np.flatnonzero(m), np.flatnonzero(~m)])
    atoms = (molecules[:, None] * atoms_per_molecule + np.arange(atoms_per_molecule)).ravel()
    return atoms.astype(np.int64), int(m.sum())


def make_qz(path, frames, box=None, *, n_mol1=None, mask=None, mol_type=0, bond_lengths=(2.0, 3.0, 4.0),
            time0=None, dt=None, nbond=None, qz16=False, sizes=(), color=0, bond_once=False, n_scene=None,
            threads=None, progress=None):
    """Makes the QZ file `path` from `frames` as the Make run does.

    frames: an iterable of N x 3 arrays of coordinates (length unit of the
    file), or an MDAnalysis Universe (its trajectory's positions, box, time
    and time step). box: three sizes (the region starts at 0), MDAnalysis
    dimensions or 3 x 2 bounds; a Universe's first box when not given.

    Molecules are mol_type atoms each (0: single atoms with a size each). The
    first group (coloured by its 1-1 bonds) is the first n_mol1 molecules,
    or the molecules where the boolean `mask` is True, which are then put
    first; the rest take the default colour `color`. nbond defaults to three
    bond records a molecule when there is a first group, as the importers
    choose. sizes: rows of the size window, (atom numbers text, size) pairs.
    n_scene: the frames to make; needed when `frames` has no len(). threads:
    the threads that read and bond the scenes (default: one a core); the
    file is the same for any number.

    progress(percent) is called before each scene; returning False stops
    the run. A stopped run (False, Ctrl-C) keeps the complete scenes written,
    as the programs do, and Ctrl-C is raised again as KeyboardInterrupt.
    Returns True when every scene was written. The run's messages ("Bond
    number exceeded the limit!") arrive as RuntimeWarnings.
    """
    name = "the frames given to make_qz"
    universe_frames = None
    if _is_universe(frames):
        universe = frames
        trajectory = universe.trajectory
        name = getattr(trajectory, "filename", None) or name
        if time0 is None:
            time0 = trajectory[0].time
        if box is None:
            box = trajectory[0].dimensions
        if dt is None:
            dt = trajectory.dt if len(trajectory) > 1 else 1.0
        if n_scene is None:
            n_scene = len(trajectory)
        frames = universe_frames = _UniverseFrames(universe, _box_sizes(box), time0, dt)
    if box is None:
        raise ValueError("make_qz needs the box of the frames")
    if n_scene is None:
        if not hasattr(frames, "__len__"):
            raise ValueError("make_qz needs n_scene for frames that have no len()")
        n_scene = len(frames)
    frames = iter(frames)
    first = None
    if n_scene > 0:
        first = np.asarray(next(frames), dtype=float)
        if first.ndim != 2 or first.shape[1] != 3:
            raise ValueError("each frame must be an N x 3 array of coordinates")
        frames = _chained(first, frames)
    n_atoms = 0 if first is None else first.shape[0]
    per_molecule = mol_type if mol_type > 0 else 1
    if n_atoms % per_molecule:
        raise ValueError(f"{n_atoms} atoms are no whole number of molecules of {per_molecule} atoms")
    n_mol = n_atoms // per_molecule
    order = []
    if mask is not None:
        if n_mol1 is not None:
            raise ValueError("give n_mol1 or mask, not both")
        order, n_mol1 = _first_group_order(mask, n_mol, per_molecule)
    elif n_mol1 is None:
        n_mol1 = n_mol
    if nbond is None:
        nbond = 3 * n_mol if n_mol1 > 0 else 0
    done, notices = _make(os.fspath(path), frames, str(name), mol_type, n_mol1, n_mol - n_mol1, nbond, n_scene,
                          _region(box), float(time0 or 0.0), float(1.0 if dt is None else dt), color,
                          [float(v) for v in bond_lengths], [(str(a), str(s)) for a, s in sizes], qz16, bond_once,
                          threads, order, progress)
    if universe_frames is not None:
        notices += list(universe_frames.notices(name))
    for text in notices:
        warnings.warn(text, RuntimeWarning, stacklevel=2)
    return done


def _chained(first, rest):
    yield first
    yield from rest
