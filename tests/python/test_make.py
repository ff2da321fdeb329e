"""make_qz against qztool make on the same numbers, stopping, and QZWriter."""
import os
import signal
import warnings

import numpy as np
import pytest

import revedudod
from conftest import qztool_make, random_frames, read_qz_bytes, write_positions

# Each case: the shape of the run and the make_qz options that differ.
CASES = {
    "atoms-qz32": dict(mol_type=0, n_mol=40, size=6.0, n_mol1=25),
    "atoms-qz16-bond-once": dict(mol_type=0, n_mol=40, size=6.0, n_mol1=10, qz16=True, bond_once=True),
    "molecules-mask-sizes": dict(mol_type=2, n_mol=30, size=7.0, mask=True, sizes=[("1", 1.5), ("2", 0.25)]),
    "no-first-group": dict(mol_type=0, n_mol=20, size=5.0, n_mol1=0, nbond=60),
    "small-table-overflows": dict(mol_type=0, n_mol=40, size=4.0, n_mol1=40, nbond=3),
}


@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_make_qz_gives_the_bytes_of_qztool_make(case, tmp_path):
    c = dict(CASES[case])
    rng = np.random.default_rng(len(case))
    per = c["mol_type"] or 1
    n_scene = 4
    frames = random_frames(rng, per * c["n_mol"], n_scene, c["size"])
    options = dict(mol_type=c["mol_type"], bond_lengths=(1.5, 1.75, 2.0), time0=2.5, dt=0.004, color=7,
                   qz16=c.get("qz16", False), bond_once=c.get("bond_once", False), sizes=c.get("sizes", ()))
    if "nbond" in c:
        options["nbond"] = c["nbond"]
    order = np.arange(per * c["n_mol"])
    if c.get("mask"):
        mask = rng.random(c["n_mol"]) < 0.4
        options["mask"] = mask
        n_mol1 = int(mask.sum())
        molecules = np.concatenate([np.flatnonzero(mask), np.flatnonzero(~mask)])
        order = (molecules[:, None] * per + np.arange(per)).ravel()
    else:
        n_mol1 = c["n_mol1"]
        options["n_mol1"] = n_mol1
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        done = revedudod.make_qz(tmp_path / "py.qz", frames, (c["size"],) * 3, **options)

    write_positions(tmp_path / "pos.dat", [f[order] for f in frames])
    fields = dict(MolType=c["mol_type"], NMol1=n_mol1, NMol2=c["n_mol"] - n_mol1, NScene=n_scene,
                  NBond=c.get("nbond", 3 * c["n_mol"] if n_mol1 else 0),
                  Vlx1=0.0, Vlx2=c["size"], Vly1=0.0, Vly2=c["size"], Vlz1=0.0, Vlz2=c["size"],
                  Time0=2.5, Dt=0.004, Color=7, BondLength11=1.5, BondLength12=1.75, BondLength22=2.0)
    overflow = case == "small-table-overflows"
    qztool_make(tmp_path / "pos.dat", tmp_path / "tool.qz", fields, qz16=options["qz16"],
                bond_once=options["bond_once"], sizes=options["sizes"], exit_status=int(overflow))
    assert (tmp_path / "py.qz").read_bytes() == (tmp_path / "tool.qz").read_bytes()
    assert done is not overflow
    assert any(str(w.message).startswith("Bond number exceeded the limit!") for w in caught) is overflow


def test_defaults_take_every_molecule_into_the_first_group_with_three_bonds_each(tmp_path):
    frames = random_frames(np.random.default_rng(1), 12, 2, 5.0)
    assert revedudod.make_qz(tmp_path / "d.qz", frames, (5.0, 5.0, 5.0))
    f = revedudod.QZFile(tmp_path / "d.qz")
    assert (f.n_mol, f.n_bond, f.n_scene, f.time0, f.dt) == (12, 36, 2, 0.0, 1.0)
    assert f.region.tolist() == [[0.0, 5.0]] * 3
    assert set(f[0].bond_kinds.tolist()) <= {"1-1"}


def test_progress_callback_sees_each_scene_and_can_stop_the_run(tmp_path):
    frames = random_frames(np.random.default_rng(2), 10, 4, 5.0)
    seen = []

    def progress(percent):
        seen.append(percent)
        return len(seen) < 3

    assert revedudod.make_qz(tmp_path / "s.qz", frames, (5.0,) * 3, progress=progress, threads=1) is False
    assert seen == [25, 50, 75]
    f = revedudod.QZFile(tmp_path / "s.qz")
    assert (f.n_scene, len(f), f.complete) == (2, 2, True)


@pytest.mark.parametrize("threads", [1, 3])
def test_ctrl_c_keeps_the_complete_scenes_and_raises_keyboard_interrupt(tmp_path, threads):
    def frames():
        for k, frame in enumerate(random_frames(np.random.default_rng(3), 10, 8, 5.0)):
            if k == 4:
                os.kill(os.getpid(), signal.SIGINT)
            yield frame

    with pytest.raises(KeyboardInterrupt):
        revedudod.make_qz(tmp_path / "c.qz", frames(), (5.0,) * 3, n_scene=8, threads=threads)
    f = revedudod.QZFile(tmp_path / "c.qz")
    assert 1 <= f.n_scene < 8 and f.complete
    assert sorted(p.name for p in tmp_path.iterdir()) == ["c.qz"]  # no temporary file left


def test_a_bad_frame_stops_the_run_with_the_complete_scenes(tmp_path):
    frames = random_frames(np.random.default_rng(4), 10, 4, 5.0)
    frames[2] = frames[2][:9]
    with pytest.raises(revedudod.Error, match="scene 3"):
        revedudod.make_qz(tmp_path / "b.qz", frames, (5.0,) * 3)
    assert revedudod.QZFile(tmp_path / "b.qz").n_scene == 2


@pytest.mark.parametrize("options, message", [
    (dict(n_mol1=5, color=16), "Default Color is out of range!!"),
    (dict(n_mol1=11), "NMol1 11 is greater than NMol 10"),
    (dict(n_mol1=10, bond_lengths=(float("nan"), 1.0, 1.0)), "is not a valid floating point value"),
])
def test_refusals_come_before_the_output_exists(tmp_path, options, message):
    frames = random_frames(np.random.default_rng(5), 10, 2, 5.0)
    with pytest.raises(revedudod.Error, match=message):
        revedudod.make_qz(tmp_path / "r.qz", frames, (5.0,) * 3, **options)
    assert not (tmp_path / "r.qz").exists()


def test_qzwriter_writes_what_the_caller_computed(tmp_path):
    rng = np.random.default_rng(6)
    scenes = [(np.round(rng.uniform(-3, 3, (6, 3)), 2), rng.integers(0, 256, 6, dtype=np.uint8)) for _ in range(3)]
    bonds = np.array([[0, 5], [2, 3]])
    with revedudod.QZWriter(tmp_path / "w.qz", n_mol=3, n_scene=3, box=(6.0, 6.0, 6.0), mol_type=2, n_bond=3,
                            time0=1.0, dt=0.5, sizes=[1.0, 0.5], width=16) as w:
        for positions, colors in scenes:
            w.write_scene(positions, colors, bonds, np.array([120, 30], dtype=np.uint8))
    f = revedudod.QZFile(tmp_path / "w.qz")
    assert (f.width, f.mol_type, f.n_mol, f.n_bond, f.n_scene) == (16, 2, 3, 3, 3)
    assert f.sizes.tolist() == [1.0, 0.5] and f[2].time == 2.0
    for scene, (positions, colors) in zip(f, scenes):
        np.testing.assert_allclose(scene.positions, positions, atol=0.0101)
        np.testing.assert_array_equal(scene.colors, colors)
        np.testing.assert_array_equal(scene.bonds, bonds)
        assert scene.bond_kinds.tolist() == ["1-1", "1-2"]
    assert read_qz_bytes(tmp_path / "w.qz")[2][0][1]["color"].tolist() == [120, 30, 255]


def test_qzwriter_keeps_the_complete_scenes_when_the_block_fails(tmp_path):
    positions = np.zeros((4, 3))
    with pytest.raises(RuntimeError):
        with revedudod.QZWriter(tmp_path / "w.qz", n_mol=4, n_scene=5, box=(1.0, 1.0, 1.0)) as w:
            w.write_scene(positions, np.zeros(4, np.uint8))
            w.write_scene(positions, np.zeros(4, np.uint8))
            raise RuntimeError("the caller's computation failed")
    f = revedudod.QZFile(tmp_path / "w.qz")
    assert (f.n_scene, len(f)) == (2, 2)
    with pytest.raises(revedudod.Error, match="suggest|QZ32|outside"):
        with revedudod.QZWriter(tmp_path / "big.qz", n_mol=1, n_scene=1, box=(1.0, 1.0, 1.0), width=16) as w:
            w.write_scene(np.array([[400.0, 0, 0]]), np.zeros(1, np.uint8))
