#!/usr/bin/python3
"""Plots the number of bonds of each kind (1-1, 1-2, 2-2) over the time of a
QZ file, as a PNG picture.

Usage: plot_bonds.py RUN.qz [-o bonds.png]
"""
import argparse

import matplotlib

matplotlib.use("Agg")  # a file, never a window
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import revedudod  # noqa: E402

KINDS = ("1-1", "1-2", "2-2")


def bonds_by_kind(path):
    """Times of the complete scenes and, per kind, its bonds in each scene."""
    f = revedudod.QZFile(path)
    times = np.empty(len(f))
    counts = {kind: np.empty(len(f), dtype=int) for kind in KINDS}
    for k, scene in enumerate(f):
        times[k] = scene.time
        for kind in KINDS:
            counts[kind][k] = np.count_nonzero(scene.bond_kinds == kind)
    return times, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("qz", help="QZ file")
    parser.add_argument("-o", "--output", default="bonds.png", help="picture to write (default: bonds.png)")
    args = parser.parse_args()

    times, counts = bonds_by_kind(args.qz)
    fig, ax = plt.subplots(figsize=(7, 4))
    for kind in KINDS:
        ax.plot(times, counts[kind], marker=".", label=f"{kind} bonds")
    ax.set_xlabel("time (ps)")
    ax.set_ylabel("bonds in the scene")
    ax.set_title(args.qz)
    ax.legend()
    fig.tight_layout()
    fig.savefig(args.output, dpi=100)


if __name__ == "__main__":
    main()
