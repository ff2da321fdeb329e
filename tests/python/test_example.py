"""The example script plots the bundled example's bonds by kind."""
import csv
import io
import os
import subprocess
import sys

from conftest import SOURCE, qztool

sys.path.insert(0, str(SOURCE / "examples" / "python"))
import plot_bonds  # noqa: E402


def test_bonds_by_kind_are_those_of_qztool_stats(qz_files):
    times, counts = plot_bonds.bonds_by_kind(qz_files["example32"])
    rows = list(csv.DictReader(io.StringIO(qztool("stats", "--csv", qz_files["example32"]))))
    assert times.tolist() == [float(r["time"]) for r in rows]
    for kind in plot_bonds.KINDS:
        assert counts[kind].tolist() == [int(r["bonds_" + kind.replace("-", "_")]) for r in rows]


def test_script_writes_a_png_without_a_display(qz_files, tmp_path):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    subprocess.run([sys.executable, SOURCE / "examples" / "python" / "plot_bonds.py", qz_files["example16"],
                    "-o", tmp_path / "bonds.png"], check=True, env=env)
    assert (tmp_path / "bonds.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
