"""Times MDAnalysis's self_capped_distance (grid method, periodic box) on a
scene written by write_molecules, cut-off 2.0. Prints the best wall-clock and
the best CPU seconds of several runs, and the number of pairs found.
Usage: peer_bond_search.py FILE"""
import sys
import time

import numpy as np
from MDAnalysis.lib.distances import self_capped_distance

values = np.fromfile(sys.argv[1], dtype="<f8")
side = values[0]
coordinates = values[1:].reshape(-1, 3).astype(np.float32)
box = np.array([side, side, side, 90, 90, 90], dtype=np.float32)
wall = cpu = float("inf")
for _ in range(5):
    start_wall, start_cpu = time.perf_counter(), time.process_time()
    pairs, _ = self_capped_distance(coordinates, 2.0, box=box, method="nsgrid")
    wall = min(wall, time.perf_counter() - start_wall)
    cpu = min(cpu, time.process_time() - start_cpu)
print(f"{wall:.6f} {cpu:.6f} {len(pairs)}")
