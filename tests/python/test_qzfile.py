"""QZFile against qztool info / topos / stats and against the file's bytes."""
import csv
import io
import shutil

import numpy as np
import pytest

import revedudod
from conftest import info, qztool, read_qz_bytes

FILES = ["atoms32", "atoms16", "molecules32", "molecules16", "example32", "example16"]


@pytest.fixture(params=FILES)
def qz(request, qz_files):
    return qz_files[request.param]


def test_header_matches_info(qz):
    f = revedudod.QZFile(qz)
    expected = info(qz)
    h = expected["header"]
    assert f.width == int(expected["width"][2:])
    assert (f.mol_type, f.n_mol, f.n_bond, f.n_scene) == (h["MolType"], h["NMol"], h["NBond"], h["NScene"])
    assert f.region.tolist() == [[h["Vlx1"], h["Vlx2"]], [h["Vly1"], h["Vly2"]], [h["Vlz1"], h["Vlz2"]]]
    assert (f.time0, f.dt) == (h["Time0"], h["Dt"])
    assert f.sizes.tolist() == expected["sizes"]
    assert len(f) == expected["completeScenes"] and f.complete
    assert f.n_atoms == (f.mol_type or 1) * f.n_mol


def test_scenes_match_topos(qz, tmp_path):
    f = revedudod.QZFile(qz)
    qztool("topos", qz, "-o", tmp_path / "back.dat")
    text = np.loadtxt(tmp_path / "back.dat", skiprows=3).reshape(len(f), f.n_atoms, 3)
    for scene, expected in zip(f, text):
        assert scene.positions.dtype == np.float64 and scene.positions.shape == (f.n_atoms, 3)
        # Six significant digits of a value in hundredths below 1000 units are exact.
        np.testing.assert_array_equal(np.rint(expected * 100).astype(np.int32), scene.hundredths)
        np.testing.assert_allclose(scene.positions, expected, rtol=0, atol=5e-7 * np.abs(expected).max())
        # x 0.01 with a 64-bit significand, as qztool topos computes it.
        np.testing.assert_array_equal(scene.positions,
                                      (scene.hundredths * np.longdouble("0.01")).astype(np.float64))


def test_scenes_match_stats(qz):
    f = revedudod.QZFile(qz)
    rows = list(csv.DictReader(io.StringIO(qztool("stats", "--csv", qz))))
    assert len(rows) == len(f)
    for scene, row in zip(f, rows):
        assert scene.index + 1 == int(row["scene"])
        assert scene.time == float(row["time"])
        kinds = scene.bond_kinds.tolist()
        assert [kinds.count(k) for k in ("1-1", "1-2", "2-2", "other")] == [
            int(row[c]) for c in ("bonds_1_1", "bonds_1_2", "bonds_2_2", "bonds_other")]
        counts = np.bincount(scene.colors, minlength=256)
        for column, value in row.items():
            if column.startswith("atoms_"):
                assert counts[int(column[6:])] == int(value)


def test_records_match_bytes(qz):
    f = revedudod.QZFile(qz)
    _, sizes, scenes = read_qz_bytes(qz)
    np.testing.assert_array_equal(f.sizes, sizes)
    for scene, (atoms, bonds) in zip(f, scenes):
        np.testing.assert_array_equal(scene.hundredths, atoms["xyz"])
        np.testing.assert_array_equal(scene.colors, atoms["color"])
        used = bonds[bonds["color"] != 255]
        np.testing.assert_array_equal(scene.bonds, used["atoms"].astype(np.int64) - 1)
        np.testing.assert_array_equal(scene.bond_codes, used["color"])
        assert scene.bonds.dtype == np.int32 and scene.bonds.shape == (len(used), 2)
    if f.mol_type > 1:
        # Bonds name the first atom of each molecule.
        assert all((s.bonds % f.mol_type == 0).all() for s in f)


def test_hundredths_and_colors_are_views_that_keep_their_scene(qz_files):
    f = revedudod.QZFile(qz_files["atoms32"])
    hundredths = f[0].hundredths
    expected = read_qz_bytes(qz_files["atoms32"])[2][0][0]["xyz"]
    assert hundredths.base is not None and not hundredths.flags.writeable
    np.testing.assert_array_equal(hundredths, expected)  # the scene object itself is gone


def test_indexing_slices_and_iteration(qz_files):
    f = revedudod.QZFile(qz_files["example32"])
    n = len(f)
    assert n == 20
    assert f[-1].index == n - 1 and f[-n].index == 0
    assert [s.index for s in f[::7]] == [0, 7, 14]
    assert [s.index for s in f[-3:]] == [17, 18, 19]
    assert [s.index for s in f[5:2:-1]] == [5, 4, 3]
    assert [s.index for s in f] == list(range(n))
    assert f[3].time == f.time0 + 3 * f.dt
    for k in (n, -n - 1):
        with pytest.raises(IndexError):
            f[k]


@pytest.mark.parametrize("width", ["32", "16"])
def test_incomplete_file_holds_its_complete_scenes(qz_files, tmp_path, width):
    source = qz_files["atoms" + width]
    whole = source.read_bytes()
    f = revedudod.QZFile(source)
    scene_bytes = (len(whole) - (32 + (80 if width == "32" else 72) + 8 * len(f.sizes))) // f.n_scene
    cut = tmp_path / "cut.qz"
    cut.write_bytes(whole[:len(whole) - 2 * scene_bytes + 7])
    g = revedudod.QZFile(cut)
    assert (len(g), g.n_scene, g.complete) == (2, 4, False)
    assert [s.index for s in g] == [0, 1]
    np.testing.assert_array_equal(g[1].hundredths, f[1].hundredths)
    with pytest.raises(IndexError):
        g[2]
    # The file grows: refresh() sees the scenes that arrived.
    shutil.copyfile(source, cut)
    g.refresh()
    assert len(g) == 4 and g.complete


@pytest.mark.parametrize("name, content, message", ids=["text", "empty", "zero-byte", "short", "missing"], argvalues=[
    ("text.qz", b"hello, I am a position file\n" * 3, "is not QZ file!"),
    ("empty.qz", b"", "is not QZ file!"),
    ("zero.qz", b"QZ-32 /Halvern-Ostrak Laborator\0" + bytes(100), "is not QZ file!"),
    ("short.qz", b"QZ-32 /Halvern-Ostrak Laboratory" + bytes(40), "ends inside its header"),
    ("missing.qz", None, "No such file or directory"),
])
def test_damaged_files_raise_the_programs_sentence(tmp_path, name, content, message):
    path = tmp_path / name
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(revedudod.Error) as raised:
        revedudod.QZFile(path)
    assert message in str(raised.value) and str(path) in str(raised.value)


def test_damaged_header_counts_raise_instead_of_allocating(qz_files, tmp_path):
    data = bytearray(qz_files["atoms32"].read_bytes())
    data[32:36] = (-5).to_bytes(4, "little", signed=True)  # MolType
    path = tmp_path / "negative.qz"
    path.write_bytes(bytes(data))
    with pytest.raises(revedudod.Error):
        revedudod.QZFile(path)[0]
