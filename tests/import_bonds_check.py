#!/usr/bin/python3
"""The bonds of a QZ file made from a trajectory equal an independent pair
search (scipy's k-d tree, with a box only along the periodic axes), scene by
scene, each scene in its own frame's box.

Usage: import_bonds_check.py PATH/TO/qztool            the committed fixtures
       import_bonds_check.py PATH/TO/qztool --lammps   runs of the inputs in
           tests/lammps/ made here with LAMMPS (`lmp`); exit 77 without it

Each LAMMPS run is also checked to show what it is for: its bonds differ
from a search in the first frame's box periodic on every axis."""
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from scipy.spatial import cKDTree

QZTOOL = sys.argv[1]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "data", "import")
LAMMPS_INPUTS = os.path.join(HERE, "lammps")
# A pair this close to the bond length is decided by rounding in either search.
TIE = 1e-9
SKIPPED = 77


def read_qz32(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:5] == b"QZ-32", "not a QZ32 file"
    mol_type, n_mol, n_bond, n_scene = struct.unpack_from("<4i", data, 32)
    size_count = mol_type if mol_type else n_mol
    offset = 32 + 80 + 8 * size_count
    atoms = max(mol_type, 1) * n_mol
    scenes = []
    for _ in range(n_scene):
        rec = np.frombuffer(data, dtype=np.dtype([("c", "u1"), ("x", "<i4"), ("y", "<i4"), ("z", "<i4")]),
                            count=atoms, offset=offset)
        offset += 13 * atoms
        bonds = np.frombuffer(data, dtype=np.dtype([("c", "u1"), ("a", "<i4"), ("b", "<i4")]),
                              count=n_bond, offset=offset)
        offset += 9 * n_bond
        xyz = np.stack([rec["x"], rec["y"], rec["z"]], axis=1) * 0.01
        used = {(int(a), int(b)) for c, a, b in bonds if c != 255}
        count = int(np.count_nonzero(bonds["c"] != 255))
        assert count < n_bond, f"the bond table of {n_bond} records is full"
        scenes.append((xyz, used, count))
    return scenes


def dump_boxes(path):
    """Each frame's box sizes and periodic axes, from a LAMMPS dump's
    ITEM: BOX BOUNDS (no boundary words: periodic)."""
    boxes = []
    with open(path, "rb") as raw:
        compressed = raw.read(2) == b"\x1f\x8b"
    with (gzip.open(path, "rt") if compressed else open(path)) as f:
        lines = iter(f)
        for line in lines:
            if line.startswith("ITEM: BOX BOUNDS"):
                words = line.split()[3:]
                periodic = [w == "pp" for w in words] if words else [True] * 3
                bounds = [[float(v) for v in next(lines).split()[:2]] for _ in range(3)]
                boxes.append((np.array([hi - lo for lo, hi in bounds]), np.array(periodic)))
    return boxes


def pairs_within(xyz, sizes, periodic, length):
    """The pairs (atom numbers from 1) closer than `length`, measured to the
    nearest image along the periodic axes only; ties left out."""
    data = np.array(xyz)
    boxsize = np.empty(3)
    for axis in range(3):
        if periodic[axis]:
            data[:, axis] = np.mod(data[:, axis], sizes[axis])
            boxsize[axis] = sizes[axis]
        else:
            # A box so much longer than the atoms' extent that its images
            # never come within reach.
            data[:, axis] -= data[:, axis].min()
            boxsize[axis] = data[:, axis].max() + 4 * length + 1
    pairs, ties = set(), set()
    for i, j in cKDTree(data, boxsize=boxsize).query_pairs(length):
        d = np.abs(xyz[i] - xyz[j])
        image = np.minimum(np.mod(d, sizes), sizes - np.mod(d, sizes))
        d = np.where(periodic, image, d)
        (ties if abs(float(np.sqrt((d * d).sum())) - length) < TIE else pairs).add((i + 1, j + 1))
    return pairs, ties


def make_qz(work, trajectory, length, fmt, options):
    qz = os.path.join(work, "out.qz")
    subprocess.run([QZTOOL, "make", trajectory, "--from", fmt, "-o", qz, "-q", *options,
                    "--set", f"BondLength11={length}"], check=True, stderr=subprocess.DEVNULL)
    return read_qz32(qz)


def check(name, trajectory, fmt, boxes, length, work, shows=None, options=("--set", "NBond=20000")):
    """The QZ file of `trajectory`, made with `options`, against scipy in
    each frame's box. With `shows`, also that a search in the first frame's
    box, periodic on every axis, would have given other bonds in some scene."""
    scenes = make_qz(work, trajectory, length, fmt, options)
    assert len(scenes) == len(boxes), f"{name}: {len(scenes)} scenes, {len(boxes)} frames"
    differs = False
    for k, ((xyz, used, count), (sizes, periodic)) in enumerate(zip(scenes, boxes), start=1):
        assert count == len(used), f"{name} scene {k}: a bond appears twice"
        expected, ties = pairs_within(xyz, sizes, periodic, length)
        used -= ties
        if used != expected:
            print(f"{name} scene {k}: {len(expected - used)} bonds the search did not find, "
                  f"{len(used - expected)} it found that scipy does not", file=sys.stderr)
            return False
        assert expected, f"{name} scene {k} has no bonds"
        if shows:
            naive, naive_ties = pairs_within(xyz, boxes[0][0], [True] * 3, length)
            differs = differs or naive - naive_ties != expected - naive_ties
    if shows and not differs:
        print(f"{name}: the run does not show {shows}: the first frame's periodic box gives the same bonds",
              file=sys.stderr)
        return False
    print(f"{name}: {len(scenes)} scenes agree" + (f" ({shows})" if shows else ""))
    return True


def write_extxyz(dump, path, pbc):
    """The frames of a LAMMPS dump (id type x y z) as extended XYZ with pbc,
    positions moved so each frame's box starts at 0."""
    with open(dump) as f, open(path, "w") as out:
        lines = iter(f)
        for line in lines:
            if line.startswith("ITEM: NUMBER OF ATOMS"):
                n = int(next(lines))
            elif line.startswith("ITEM: BOX BOUNDS"):
                bounds = [[float(v) for v in next(lines).split()[:2]] for _ in range(3)]
            elif line.startswith("ITEM: ATOMS"):
                rows = sorted((next(lines).split() for _ in range(n)), key=lambda r: int(r[0]))
                lo = [b[0] for b in bounds]
                size = [b[1] - b[0] for b in bounds]
                out.write(f"{n}\nLattice=\"{size[0]!r} 0 0 0 {size[1]!r} 0 0 0 {size[2]!r}\" "
                          f"Properties=species:S:1:pos:R:3 pbc=\"{pbc}\"\n")
                for r in rows:
                    out.write(f"X {float(r[2]) - lo[0]!r} {float(r[3]) - lo[1]!r} {float(r[4]) - lo[2]!r}\n")


def fixtures(work):
    ok = True
    for name, length in (("lj-melt.dump", 1.2), ("lj-npt.dump", 1.2)):
        path = os.path.join(FIXTURES, name)
        ok = check(name, path, "lammps", dump_boxes(path), length, work) and ok
    return ok


def lammps_runs(work):
    lmp = shutil.which("lmp")
    if not lmp:
        print("skipped: no lmp (Debian's lammps) on PATH")
        return None
    runs = (("npt.in", 1.2, "a box that changes"),
            ("crack2d.in", 1.3, "open boundaries in 2-D"),
            ("slab.in", 1.2, "open boundaries, atoms outside the box"))
    ok = True
    for script, length, shows in runs:
        dump = os.path.join(work, script.replace(".in", ".dump"))
        subprocess.run([lmp, "-in", os.path.join(LAMMPS_INPUTS, script), "-var", "dump", dump, "-log", "none",
                        "-screen", "none"], check=True, cwd=work)
        boxes = dump_boxes(dump)
        ok = check(script, dump, "lammps", boxes, length, work, shows) and ok
        if script == "crack2d.in":
            xyz = os.path.join(work, "crack2d.extxyz")
            write_extxyz(dump, xyz, "F F T")
            ok = check("crack2d.extxyz", xyz, "xyz", boxes, length, work, 'pbc="F F T"') and ok
    return ok


def one_dump(work, dump, options):
    return check(os.path.basename(dump), dump, "lammps", dump_boxes(dump), 1.2, work, options=options)


def main():
    with tempfile.TemporaryDirectory() as work:
        if sys.argv[2:] == ["--lammps"]:
            ok = lammps_runs(work)
        elif len(sys.argv) > 2:
            ok = one_dump(work, sys.argv[2], sys.argv[3:])
        else:
            ok = fixtures(work)
    if ok is None:
        return SKIPPED
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
