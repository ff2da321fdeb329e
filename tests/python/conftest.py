"""What the Python package's tests share: qztool, QZ files made by it, and
an independent reading of a QZ file's bytes with numpy."""
import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

SOURCE = pathlib.Path(os.environ.get("REVEDUDOD_SOURCE", pathlib.Path(__file__).resolve().parents[2]))
QZTOOL = os.environ.get("QZTOOL", "qztool")


def qztool(*args, exit_status=0):
    """Runs qztool; returns its standard output, fails the test on another
    exit status."""
    run = subprocess.run([QZTOOL, *map(str, args), *(["--quiet"] if args[0] == "make" else [])],
                         capture_output=True, text=True)
    assert run.returncode == exit_status, run.stderr
    return run.stdout


def write_positions(path, frames):
    """The frames as a position file without a head, each number as the
    shortest text that reads back as the same double."""
    with open(path, "w") as out:
        for frame in frames:
            for x, y, z in frame:
                out.write(f"{x!r} {y!r} {z!r}\n")


def qztool_make(pos, out, fields, qz16=False, bond_once=False, sizes=(), exit_status=0):
    """qztool make with every field typed in, as make_qz types them."""
    args = ["make", pos, "-o", out]
    for name, value in fields.items():
        args += ["--set", f"{name}={value!r}" if isinstance(value, float) else f"{name}={value}"]
    for atoms, size in sizes:
        args += ["--size", f"{atoms}={size}"]
    if qz16:
        args.append("--qz16")
    if bond_once:
        args.append("--bond-once")
    qztool(*args, exit_status=exit_status)


def random_frames(rng, n_atoms, n_scene, size):
    return [rng.uniform(0.0, size, (n_atoms, 3)) for _ in range(n_scene)]


def read_qz_bytes(path):
    """Header, sizes and (atoms, bonds) record arrays of each complete scene,
    decoded from the bytes with numpy alone."""
    data = pathlib.Path(path).read_bytes()
    wide = data[:32] == b"QZ-32 /Halvern-Ostrak Laboratory"
    count = "<i4" if wide else "<u2"
    head = np.frombuffer(data, np.dtype([("counts", count, 4), ("reals", "<f8", 8)]), 1, 32)[0]
    mol_type, n_mol, n_bond, n_scene = (int(c) for c in head["counts"])
    at = 32 + head.dtype.itemsize
    n_sizes = mol_type or n_mol
    sizes = np.frombuffer(data, "<f8", n_sizes, at)
    at += 8 * n_sizes
    atom = np.dtype([("color", "u1"), ("xyz", "<i4" if wide else "<i2", 3)])
    bond = np.dtype([("color", "u1"), ("atoms", "<i4" if wide else "<u2", 2)])
    n_atoms = (mol_type or 1) * n_mol
    scene_bytes = n_atoms * atom.itemsize + n_bond * bond.itemsize
    scenes = []
    while at + scene_bytes <= len(data) and len(scenes) < n_scene:
        atoms = np.frombuffer(data, atom, n_atoms, at)
        bonds = np.frombuffer(data, bond, n_bond, at + n_atoms * atom.itemsize)
        scenes.append((atoms, bonds))
        at += scene_bytes
    header = dict(MolType=mol_type, NMol=n_mol, NBond=n_bond, NScene=n_scene,
                  **dict(zip(["Vlx1", "Vlx2", "Vly1", "Vly2", "Vlz1", "Vlz2", "Time0", "Dt"], head["reals"])))
    return header, sizes, scenes


def info(path):
    return json.loads(qztool("info", "--json", path))


@pytest.fixture(scope="session")
def qz_files(tmp_path_factory):
    """QZ files of both widths: random ones (single atoms; molecules of three
    atoms with a size table of three) and the bundled example with its mask."""
    folder = tmp_path_factory.mktemp("qz")
    rng = np.random.default_rng(27)
    files = {}
    shapes = {"atoms": dict(MolType=0, NMol1=30, NMol2=20, size=6.0),
              "molecules": dict(MolType=3, NMol1=8, NMol2=4, size=5.0)}
    for name, shape in shapes.items():
        per = shape["MolType"] or 1
        frames = random_frames(rng, per * (shape["NMol1"] + shape["NMol2"]), 4, shape["size"])
        pos = folder / f"{name}.dat"
        write_positions(pos, frames)
        size = shape["size"]
        fields = dict(MolType=shape["MolType"], NMol1=shape["NMol1"], NMol2=shape["NMol2"], NScene=4,
                      NBond=3 * (shape["NMol1"] + shape["NMol2"]), Vlx1=0.0, Vlx2=size, Vly1=0.0, Vly2=size,
                      Vlz1=0.0, Vlz2=size, Time0=1.25, Dt=0.1, Color=5,
                      BondLength11=1.5, BondLength12=1.75, BondLength22=2.0)
        qztool_make(pos, folder / f"{name}32.qz", fields)
        qztool("convert", folder / f"{name}32.qz", "-o", folder / f"{name}16.qz")
        files[f"{name}32"] = folder / f"{name}32.qz"
        files[f"{name}16"] = folder / f"{name}16.qz"
    example = SOURCE / "examples"
    qztool("make", example / "lj-melt.dat", "--setup", example / "lj-melt.ini", "--mask", "-o", folder / "lj32.qz")
    qztool("convert", folder / "lj32.qz", "-o", folder / "lj16.qz")
    files["example32"] = folder / "lj32.qz"
    files["example16"] = folder / "lj16.qz"
    return files
