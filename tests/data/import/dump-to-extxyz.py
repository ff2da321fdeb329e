#!/usr/bin/env python3
"""Writes lj-melt.extxyz from lj-melt.dump: the same frames as extended XYZ,
atoms in id order, species Ar (type 1) and Kr (type 2), the type as an extra
column after the positions, the time in tau (step x 0.005)."""
import sys

def frames(path):
    with open(path) as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        step = int(lines[i + 1])
        n = int(lines[i + 3])
        box = [tuple(map(float, lines[i + 5 + k].split())) for k in range(3)]
        atoms = sorted((int(w[0]), int(w[1]), w[2], w[3], w[4])
                       for w in (l.split() for l in lines[i + 9:i + 9 + n]))
        yield step, box, atoms
        i += 9 + n

src = sys.argv[1] if len(sys.argv) > 1 else "lj-melt.dump"
dst = sys.argv[2] if len(sys.argv) > 2 else "lj-melt.extxyz"
with open(dst, "w") as out:
    for step, box, atoms in frames(src):
        lx, ly, lz = (hi - lo for lo, hi in box)
        out.write(f"{len(atoms)}\n")
        out.write(f'Lattice="{lx:g} 0 0 0 {ly:g} 0 0 0 {lz:g}" '
                  f'Properties=species:S:1:pos:R:3:type:I:1 Time={step * 0.005:g} pbc="T T T"\n')
        for _, t, x, y, z in atoms:
            out.write(f"{'Ar' if t == 1 else 'Kr'} {x} {y} {z} {t}\n")
