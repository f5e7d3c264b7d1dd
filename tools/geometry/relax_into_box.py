#!/usr/bin/python3
"""Mends bond lengths that the exact-range map stretched or squeezed in one
entry of molecules/molecule_positions.cpp, without leaving the entry's ranges.

    /usr/bin/python3 tools/geometry/relax_into_box.py ENTRY

Bonds come from the coordinates (each hydrogen to its nearest heavy atom).
A least-squares fit then pulls every bond to a sound length and keeps every
bond angle as it is, except at the mended bonds, whose angles go tetrahedral.
The fit runs inside the entry's box: the fixed head atoms stay put, and each
atom holding an extreme keeps that coordinate, so the ranges stay exact.
"""
import math
import re
import sys

import numpy as np
from scipy.optimize import minimize

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from make_molecule_positions import BOUNDS, OUTPUT, bounds_of  # noqa: E402

FIXED = {0: range(6)}  # atoms given exactly, by entry
HYDROGEN_LENGTH = {"C": 1.09, "N": 1.03, "O": 0.97}
HEAVY_RANGE = (1.20, 1.62)
TETRAHEDRAL = math.radians(109.47)
CLOSEST_NONBONDED = 1.9


def read_blocks(text):
    pattern = re.compile(r"(const AtomPosition (\w+)\[(\d+)\] = \{\n)(.*?)(\n\};)", re.S)
    return list(pattern.finditer(text))


def parse_atoms(body):
    atoms = []
    for line in body.splitlines():
        m = re.match(r"\s*\{(\S+), (\S+), (\S+)\},\s*// (\d+) (\w)", line)
        atoms.append((m.group(5), [float(m.group(i)) for i in (1, 2, 3)], line))
    return atoms


def bonds_of(letters, xyz):
    heavy = [i for i, e in enumerate(letters) if e != "H"]
    bonds = set()
    for i, e in enumerate(letters):
        if e == "H":
            j = min(heavy, key=lambda k: np.linalg.norm(xyz[i] - xyz[k]))
            bonds.add((min(i, j), max(i, j)))
    for a in heavy:
        for b in heavy:
            if a < b and np.linalg.norm(xyz[a] - xyz[b]) < 1.9:
                bonds.add((a, b))
    return sorted(bonds)


def target_length(letters, xyz, a, b):
    if letters[a] == "H" or letters[b] == "H":
        heavy = letters[b] if letters[a] == "H" else letters[a]
        return HYDROGEN_LENGTH[heavy]
    return float(np.clip(np.linalg.norm(xyz[a] - xyz[b]), *HEAVY_RANGE))


def main():
    entry = int(sys.argv[1])
    text = open(OUTPUT).read()
    block = read_blocks(text)[entry]
    atoms = parse_atoms(block.group(4))
    letters = [a[0] for a in atoms]
    xyz = np.array([a[1] for a in atoms])
    n = len(atoms)

    bonds = bonds_of(letters, xyz)
    lengths = {bond: target_length(letters, xyz, *bond) for bond in bonds}
    mended = {bond for bond in bonds if abs(np.linalg.norm(xyz[bond[0]] - xyz[bond[1]]) - lengths[bond]) > 0.06}
    mended_atoms = {i for bond in mended for i in bond if letters[i] == "H"}
    neighbours = {i: [] for i in range(n)}
    for a, b in bonds:
        neighbours[a].append(b)
        neighbours[b].append(a)
    angles = []
    for centre, around in neighbours.items():
        for i in range(len(around)):
            for j in range(i + 1, len(around)):
                a, b = around[i], around[j]
                if a in mended_atoms or b in mended_atoms:
                    la = lengths[(min(a, centre), max(a, centre))]
                    lb = lengths[(min(b, centre), max(b, centre))]
                    target = math.sqrt(la * la + lb * lb - 2 * la * lb * math.cos(TETRAHEDRAL))
                else:
                    target = float(np.linalg.norm(xyz[a] - xyz[b]))
                angles.append((a, b, target))
    near = {(min(a, b), max(a, b)) for a, b, _ in angles} | set(bonds)
    pairs = [(a, b) for a in range(n) for b in range(a + 1, n) if (a, b) not in near]

    box = bounds_of(entry)
    lo, hi = np.array([b[0] for b in box]), np.array([b[1] for b in box])
    limits = [[lo[k], hi[k]] for i in range(n) for k in range(3)]
    for i in FIXED.get(entry, ()):
        for k in range(3):
            limits[3 * i + k] = [xyz[i][k]] * 2
    for k in range(3):
        for i in (int(np.argmin(xyz[:, k])), int(np.argmax(xyz[:, k]))):
            limits[3 * i + k] = [xyz[i][k]] * 2

    bond_index = np.array(bonds)
    bond_target = np.array([lengths[b] for b in bonds])
    angle_index = np.array([(a, b) for a, b, _ in angles])
    angle_target = np.array([t for _, _, t in angles])
    pair_index = np.array(pairs)

    def cost(flat):
        p = flat.reshape(n, 3)
        bond = np.linalg.norm(p[bond_index[:, 0]] - p[bond_index[:, 1]], axis=1) - bond_target
        angle = np.linalg.norm(p[angle_index[:, 0]] - p[angle_index[:, 1]], axis=1) - angle_target
        gap = np.linalg.norm(p[pair_index[:, 0]] - p[pair_index[:, 1]], axis=1)
        clash = np.minimum(gap - CLOSEST_NONBONDED, 0.0)
        return 100 * np.sum(bond ** 2) + np.sum(angle ** 2) + 10 * np.sum(clash ** 2)

    start = np.clip(xyz.reshape(-1), [l[0] for l in limits], [l[1] for l in limits])
    result = minimize(cost, start, method="L-BFGS-B", bounds=limits, options={"maxiter": 20000, "maxfun": 10 ** 7})
    fitted = result.x.reshape(n, 3)

    worst = max(abs(np.linalg.norm(fitted[a] - fitted[b]) - lengths[(a, b)]) for a, b in bonds)
    moved = float(np.max(np.linalg.norm(fitted - xyz, axis=1)))
    print(f"entry {entry}: {len(mended)} bonds mended, largest bond error now {worst:.3f} A, "
          f"largest atom move {moved:.3f} A, cost {result.fun:.4f}")

    literals = {}
    for k in range(3):
        for i, value in ((int(np.argmin(xyz[:, k])), BOUNDS[entry][k][0]), (int(np.argmax(xyz[:, k])), BOUNDS[entry][k][1])):
            literals[(i, k)] = value
    lines = []
    for i, (letter, original, line) in enumerate(atoms):
        if i in FIXED.get(entry, ()):
            lines.append(line)
            continue
        values = [literals.get((i, k), "%.6f" % fitted[i][k]) for k in range(3)]
        values = [v if (i, k) in literals else v.rstrip("0").rstrip(".") for k, v in enumerate(values)]
        comment = line[line.index("//"):]
        lines.append("    {%s, %s, %s},  %s" % (values[0], values[1], values[2], comment))
    text = text[:block.start(4)] + "\n".join(lines) + text[block.end(4):]
    open(OUTPUT, "w").write(text)


if __name__ == "__main__":
    main()
