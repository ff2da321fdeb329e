#!/usr/bin/python3
"""The bonds of a QZ file made from a LAMMPS dump equal an independent
periodic neighbour search (scipy's k-d tree with a periodic box), scene by
scene.  Usage: import_bonds_check.py PATH/TO/qztool [DUMP [MAKE OPTION]...]
Without DUMP: the 5 frames of tests/data/import/lj-melt.dump with NBond 4000;
with it, DUMP with the options given (the bond table as the run chooses it)."""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from scipy.spatial import cKDTree

QZTOOL = sys.argv[1]
DUMP = sys.argv[2] if len(sys.argv) > 2 else \
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "import", "lj-melt.dump")
OPTIONS = sys.argv[3:] if len(sys.argv) > 2 else ["--set", "NBond=4000"]
LENGTH = 1.2
# A pair this close to the bond length is decided by rounding in either search.
TIE = 1e-9


def read_qz32(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:5] == b"QZ-32", "not a QZ32 file"
    mol_type, n_mol, n_bond, n_scene = struct.unpack_from("<4i", data, 32)
    box = struct.unpack_from("<6d", data, 48)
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
        scenes.append((xyz, used, int(np.count_nonzero(bonds["c"] != 255))))
    return box, scenes


def main():
    with tempfile.TemporaryDirectory() as work:
        qz = os.path.join(work, "lj.qz")
        subprocess.run([QZTOOL, "make", DUMP, "--from", "lammps", "-o", qz, "-q",
                        *OPTIONS, "--set", f"BondLength11={LENGTH}"], check=True)
        box, scenes = read_qz32(qz)
    sizes = np.array([box[1] - box[0], box[3] - box[2], box[5] - box[4]])
    assert len(sys.argv) > 2 or len(scenes) == 5, f"{len(scenes)} scenes"
    for k, (xyz, used, count) in enumerate(scenes, start=1):
        assert count == len(used), f"scene {k}: a bond appears twice"
        tree = cKDTree(np.mod(xyz, sizes), boxsize=sizes)
        expected = set()
        for i, j in tree.query_pairs(LENGTH):
            d = np.abs(xyz[i] - xyz[j])
            d = np.minimum(np.mod(d, sizes), sizes - np.mod(d, sizes))
            r = float(np.sqrt((d * d).sum()))
            if abs(r - LENGTH) < TIE:
                used.discard((i + 1, j + 1))
                continue
            expected.add((i + 1, j + 1))
        if used != expected:
            print(f"scene {k}: {len(used - expected)} bonds the search did not find, "
                  f"{len(expected - used)} it found that the file lacks", file=sys.stderr)
            return 1
        assert expected, f"scene {k} has no bonds"
        print(f"scene {k}: {len(expected)} bonds agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
