"""The Python package at scale (run by bench/python-run): ratios of CPU times
(user + sys, the best of three rounds) measured in one run, and a ratio of
peak memory."""
import os
import resource
import subprocess
import sys
import tempfile
import warnings

import numpy as np

import revedudod

warnings.filterwarnings("ignore")
import MDAnalysis as mda  # noqa: E402

QZTOOL = sys.argv[1]
FRAMES = int(sys.argv[2]) if len(sys.argv) > 2 else 200
READ_ATOMS = 100_000
READ_BYTES = 1 << 30
MAKE_ATOMS = 20_000
BOX = 100.0


def cpu(who=resource.RUSAGE_SELF):
    r = resource.getrusage(who)
    return r.ru_utime + r.ru_stime


def best_of_three(run):
    times = []
    for _ in range(3):
        start = cpu(resource.RUSAGE_SELF) + cpu(resource.RUSAGE_CHILDREN)
        run()
        times.append(cpu(resource.RUSAGE_SELF) + cpu(resource.RUSAGE_CHILDREN) - start)
    return min(times)


def write_big_qz(path):
    """A QZ32 file of about 1 GB: READ_ATOMS atoms and READ_ATOMS / 2 bond records a scene."""
    n_bond = READ_ATOMS // 2
    scene_bytes = READ_ATOMS * 13 + n_bond * 9
    n_scene = READ_BYTES // scene_bytes
    rng = np.random.default_rng(1)
    positions = rng.uniform(0, BOX, (READ_ATOMS, 3))
    colors = rng.integers(0, 16, READ_ATOMS, dtype=np.uint8)
    with revedudod.QZWriter(path, READ_ATOMS, n_scene, (BOX, BOX, BOX), n_bond=n_bond) as w:
        for _ in range(n_scene):
            positions += rng.normal(0, 0.01, positions.shape)
            w.write_scene(np.mod(positions, BOX), colors)


def read_with_package(path):
    for scene in revedudod.QZFile(path):
        scene.positions
        scene.colors


def read_with_numpy(path):
    """The floor: the whole file in one numpy.fromfile, each scene's records
    viewed in place and its coordinates converted to float64 length units."""
    raw = np.fromfile(path, dtype=np.uint8)
    n_atoms, n_bond, n_scene = (int(v) for v in raw[32:48].view("<i4")[[1, 2, 3]])
    atom = np.dtype([("color", "u1"), ("xyz", "<i4", 3)])
    at = 32 + 80 + 8
    for _ in range(n_scene):
        records = raw[at:at + n_atoms * 13].view(atom)
        records["xyz"] * 0.01
        records["color"].copy()
        at += n_atoms * 13 + n_bond * 9


def write_xtc_and_xyz(folder, frames):
    """An XTC trajectory of MAKE_ATOMS atoms (MDAnalysis's writer, with a GRO
    topology) and the same frames as extended XYZ, as MDAnalysis reads them."""
    u = mda.Universe.empty(MAKE_ATOMS, n_residues=MAKE_ATOMS, atom_resindex=np.arange(MAKE_ATOMS), trajectory=True)
    u.add_TopologyAttr("name", ["AR"] * MAKE_ATOMS)
    u.add_TopologyAttr("resname", ["AR"] * MAKE_ATOMS)
    u.add_TopologyAttr("resid", np.arange(MAKE_ATOMS) + 1)
    u.dimensions = [BOX, BOX, BOX, 90, 90, 90]
    rng = np.random.default_rng(2)
    positions = rng.uniform(0, BOX, (MAKE_ATOMS, 3))
    u.atoms.positions = positions
    u.atoms.write(os.path.join(folder, "system.gro"))
    xtc = os.path.join(folder, f"run{frames}.xtc")
    with mda.Writer(xtc, MAKE_ATOMS) as out:
        for k in range(frames):
            positions = np.mod(positions + rng.normal(0, 0.05, positions.shape), BOX)
            u.atoms.positions = positions
            u.trajectory.ts.time = 2.0 * k
            out.write(u.atoms)
    read = mda.Universe(os.path.join(folder, "system.gro"), xtc)
    xyz = os.path.join(folder, f"run{frames}.xyz")
    with open(xyz, "w") as out:
        for ts in read.trajectory:
            out.write(f"{MAKE_ATOMS}\nLattice=\"{BOX} 0 0 0 {BOX} 0 0 0 {BOX}\" Properties=species:S:1:pos:R:3 "
                      f"Time={ts.time!r}\n")
            out.write("".join(f"Ar {x!r} {y!r} {z!r}\n" for x, y, z in ts.positions.astype(float)))
    return xtc, xyz


def iterate(universe):
    for ts in universe.trajectory:
        ts.positions


def peak_memory_of_make(folder, xtc):
    """Peak resident memory (kB) of a process that makes a QZ file of `xtc`."""
    code = ("import sys, warnings, MDAnalysis as mda, revedudod; warnings.filterwarnings('ignore');"
            "u = mda.Universe(sys.argv[1], sys.argv[2]); revedudod.make_qz(sys.argv[3], u, nbond=0);"
            "import resource; print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)")
    run = subprocess.run([sys.executable, "-c", code, os.path.join(folder, "system.gro"), xtc,
                          os.path.join(folder, "mem.qz")], capture_output=True, text=True, check=True)
    return int(run.stdout.split()[-1])


def main():
    failed = False
    with tempfile.TemporaryDirectory(prefix="qz-python-bench.") as folder:
        big = os.path.join(folder, "big.qz")
        write_big_qz(big)
        ours = best_of_three(lambda: read_with_package(big))
        floor = best_of_three(lambda: read_with_numpy(big))
        ratio = ours / floor
        failed |= ratio > 1.5
        print(f"read {os.path.getsize(big) >> 20} MB QZ32 into positions + colors / numpy.fromfile + the float "
              f"conversion: {ratio:.2f} (target <= 1.5; {ours:.2f} s / {floor:.2f} s CPU)")
        os.remove(big)

        xtc, xyz = write_xtc_and_xyz(folder, FRAMES)
        gro = os.path.join(folder, "system.gro")
        out = os.path.join(folder, "out.qz")
        mda_time = best_of_three(lambda: iterate(mda.Universe(gro, xtc)))
        tool_time = best_of_three(lambda: subprocess.run(
            [QZTOOL, "make", xyz, "--from", "xyz", "-o", out, "-q", "--set", "NBond=0"], check=True))
        make_time = best_of_three(lambda: revedudod.make_qz(out, mda.Universe(gro, xtc), nbond=0))
        ratio = make_time / (mda_time + tool_time)
        failed |= ratio > 1.3
        print(f"make_qz from a Universe over XTC ({FRAMES} frames of {MAKE_ATOMS} atoms, NBond 0) / MDAnalysis "
              f"iteration + qztool make --from xyz: {ratio:.2f} (target <= 1.3; {make_time:.2f} s / "
              f"{mda_time:.2f} s + {tool_time:.2f} s CPU)")

        short, _ = write_xtc_and_xyz(folder, FRAMES // 10)
        memory = peak_memory_of_make(folder, xtc) / peak_memory_of_make(folder, short)
        failed |= memory > 1.2
        print(f"peak memory of make_qz, {FRAMES} / {FRAMES // 10} frames: {memory:.2f} (flat: <= 1.2)")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
