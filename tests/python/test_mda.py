"""The MDAnalysis side: a trajectory MDAnalysis reads made into a QZ file
with make_qz, and the QZ file read back as a Universe."""
import warnings

import numpy as np
import pytest

mda = pytest.importorskip("MDAnalysis")
import revedudod  # noqa: E402
import revedudod.mda  # noqa: E402,F401

BOX = 20.0
N_ATOMS = 60
TIMES = [0.0, 2.0, 4.0, 6.0, 8.0]


@pytest.fixture
def frames():
    rng = np.random.default_rng(11)
    return [rng.uniform(0.0, BOX, (N_ATOMS, 3)).astype(np.float32) for _ in TIMES]


def write_xtc(folder, frames):
    """A GRO topology and an XTC trajectory of the frames, by MDAnalysis's own writers."""
    u = mda.Universe.empty(N_ATOMS, n_residues=N_ATOMS, atom_resindex=np.arange(N_ATOMS), trajectory=True)
    u.add_TopologyAttr("name", ["AR"] * N_ATOMS)
    u.add_TopologyAttr("resname", ["AR"] * N_ATOMS)
    u.add_TopologyAttr("resid", np.arange(N_ATOMS) + 1)
    u.dimensions = [BOX, BOX, BOX, 90, 90, 90]
    u.atoms.positions = frames[0]
    u.atoms.write(str(folder / "system.gro"))
    with mda.Writer(str(folder / "run.xtc"), N_ATOMS) as out:
        for time, frame in zip(TIMES, frames):
            u.atoms.positions = frame
            u.trajectory.ts.time = time
            out.write(u.atoms)
    return mda.Universe(str(folder / "system.gro"), str(folder / "run.xtc"))


def write_lammps_dump(folder, frames):
    path = folder / "run.dump"
    with open(path, "w") as out:
        for step, frame in enumerate(frames):
            out.write(f"ITEM: TIMESTEP\n{step * 1000}\nITEM: NUMBER OF ATOMS\n{N_ATOMS}\n")
            out.write("ITEM: BOX BOUNDS pp pp pp\n" + f"0 {BOX}\n" * 3 + "ITEM: ATOMS id type x y z\n")
            for i, (x, y, z) in enumerate(frame):
                out.write(f"{i + 1} {1 + (i >= 40)} {x:.4f} {y:.4f} {z:.4f}\n")
    return mda.Universe(str(path), format="LAMMPSDUMP", dt=2.0)


@pytest.mark.parametrize("source", [write_xtc, write_lammps_dump], ids=["xtc", "lammps-dump"])
def test_universe_to_qz_and_back(tmp_path, frames, source):
    u = source(tmp_path, frames)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)  # a small bond table may overflow; not the point here
        revedudod.make_qz(tmp_path / "run.qz", u, mask=u.atoms.ids <= 40, bond_lengths=(3.0, 3.0, 3.0))
    back = mda.Universe(str(tmp_path / "run.qz"))
    assert len(back.trajectory) == len(u.trajectory) == len(TIMES)
    assert len(back.residues) == N_ATOMS
    for ts_in, ts_qz in zip(u.trajectory, back.trajectory):
        source_positions = ts_in.positions.copy()
        qz = back.atoms.positions
        # Stored in hundredths, truncated toward zero.
        assert np.all(np.abs(qz - source_positions) <= 0.01 + 1e-4)
        assert ts_qz.time == pytest.approx(ts_in.time)
        np.testing.assert_allclose(ts_qz.dimensions, ts_in.dimensions, rtol=1e-6)
        found = revedudod.mda.bonds(back)
        assert found.shape[1] == 2 and found.dtype == np.int32
        assert revedudod.mda.scene(back).index == ts_qz.frame


def test_universe_gives_the_file_of_its_arrays(tmp_path, frames):
    u = write_xtc(tmp_path, frames)
    revedudod.make_qz(tmp_path / "u.qz", u, n_mol1=30)
    arrays = [ts.positions.copy() for ts in u.trajectory]
    revedudod.make_qz(tmp_path / "a.qz", arrays, u.dimensions, n_mol1=30, time0=u.trajectory[0].time,
                      dt=u.trajectory.dt)
    assert (tmp_path / "u.qz").read_bytes() == (tmp_path / "a.qz").read_bytes()


def test_qz_universe_atoms_and_bonds_follow_the_scenes(tmp_path):
    rng = np.random.default_rng(12)
    frames = [rng.uniform(0, 6.0, (24, 3)) for _ in range(3)]
    revedudod.make_qz(tmp_path / "m.qz", frames, (6.0, 6.0, 6.0), mol_type=3, n_mol1=5, time0=1.0, dt=0.25)
    f = revedudod.QZFile(tmp_path / "m.qz")
    u = mda.Universe(str(tmp_path / "m.qz"))
    assert (len(u.atoms), len(u.residues)) == (24, 8)
    assert u.residues[1].atoms.indices.tolist() == [3, 4, 5]
    assert u.atoms.types.tolist() == f[0].colors.astype(str).tolist()
    for k, ts in enumerate(u.trajectory):
        np.testing.assert_array_equal(u.atoms.positions, f[k].positions.astype(np.float32))
        np.testing.assert_array_equal(revedudod.mda.bonds(u), f[k].bonds)
        assert ts.time == f[k].time


def test_a_changing_box_and_uneven_times_are_said(tmp_path, frames):
    u = mda.Universe.empty(N_ATOMS, trajectory=True)
    stack = np.stack(frames)
    dims = np.array([[BOX, BOX, BOX, 90, 90, 90]] * len(frames), dtype=np.float32)
    dims[3, :3] += 1.0
    u.load_new(stack, dimensions=dims, dt=2.0)
    with pytest.warns(RuntimeWarning, match="box of .* changes"):
        revedudod.make_qz(tmp_path / "npt.qz", u, nbond=0)
    assert revedudod.QZFile(tmp_path / "npt.qz").region.tolist() == [[0.0, BOX]] * 3
