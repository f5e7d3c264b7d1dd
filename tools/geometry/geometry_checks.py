"""Checks of a geometry against its chemistry: bond lengths by the bond's
environment, the geometry of each open-chain C=C, Cremer-Pople ring puckers
and contacts between hydrogens. The table's tests hold the same figures.

Atoms are given by their letters, coordinates and bonds (i, j, order), the
orders as in chemistry.py.
"""

import math

import numpy as np

# Typical lengths (Allen et al., J. Chem. Soc. Perkin Trans. 2, 1987, S1; the
# free alkoxide's, which crystals do not show, as computed for the gas phase;
# "branched": between two sp3 carbons that each carry three or more heavy
# atoms, as the steroids' ring fusions), with the same tolerance for every
# environment.
ENVIRONMENT_TOLERANCE = 0.05
TYPICAL = {
    "C-H": 1.09, "N-H": 1.01, "O-H": 0.97,
    "C=C": 1.34, "C:C aromatic": 1.39, "C-C conjugated": 1.46, "C-C next to sp2": 1.50,
    "C-C branched": 1.54, "C-C": 1.53,
    "C=O": 1.21, "C:O carboxylate": 1.25, "C-O ester/acid (carbonyl side)": 1.34,
    "C-O enol/aryl": 1.36, "C-O alkoxide": 1.33, "C-O ester (alkyl side)": 1.45, "C-O": 1.43,
    "C:N amide": 1.33, "C-N+": 1.50, "C-N": 1.46,
    "P-O ester": 1.60, "P-OH": 1.57, "P=O": 1.49, "P:O-": 1.49,
}
# Chairs have theta within this of 0 or 180 degrees.
CHAIR_THETA = 25.0
CLOSEST_HYDROGENS = 2.0
CLOSEST_ION_HYDROGEN = 2.3
# A sodium ion's oxygens, its water's (Y) among them, as crystals show them.
CLOSEST_ION_OXYGEN = 2.3


def neighbours_of(n, bonds):
    out = [[] for _ in range(n)]
    for i, j, order in bonds:
        out[i].append((j, order))
        out[j].append((i, order))
    return out


def environment(letters, around, i, j, order, anions=()):
    """The environment of the bond i-j: its name in TYPICAL. anions are the
    oxygens drawn as alkoxide anions; another oxygen with one neighbour is a
    hydroxyl whose hydrogen the entry leaves out."""
    a, b = sorted((i, j), key=lambda k: letters[k])
    pair = letters[a] + letters[b]

    def unsaturated(k, but):
        return any(o in "=:" for m, o in around[k] if m != but)

    def carbonyl(k, but):
        return any(o == "=" and letters[m] == "O" for m, o in around[k] if m != but)

    if "H" in pair:
        other = a if letters[b] == "H" else b
        return letters[other] + "-H"
    if pair == "CC":
        if order == "=":
            return "C=C"
        if order == ":":
            return "C:C aromatic"
        ends = unsaturated(a, b) + unsaturated(b, a)
        if not ends and all(sum(1 for m, _ in around[k] if letters[m] != "H") >= 3 for k in (a, b)):
            return "C-C branched"
        return ("C-C", "C-C next to sp2", "C-C conjugated")[ends]
    if pair == "CO":
        if order == "=":
            return "C=O"
        if order == ":":
            return "C:O carboxylate"
        if carbonyl(a, b):
            return "C-O ester/acid (carbonyl side)"
        if unsaturated(a, b):
            return "C-O enol/aryl"
        if b in anions:
            return "C-O alkoxide"
        if any(carbonyl(m, b) for m, _ in around[b] if m != a and letters[m] == "C"):
            return "C-O ester (alkyl side)"
        return "C-O"
    if pair == "CN":
        if order == ":":
            return "C:N amide"
        return "C-N+" if len(around[b]) == 4 else "C-N"
    if pair == "OP":
        if order == "=":
            return "P=O"
        if order == ":":
            return "P:O-"
        return "P-OH" if any(letters[m] == "H" for m, _ in around[a]) else "P-O ester"
    raise ValueError("no environment for %s%s%s" % (letters[a], order, letters[b]))


def bond_deviations(letters, xyz, bonds, anions=()):
    """(deviation from the typical length, i, j, environment) per bond."""
    around = neighbours_of(len(letters), bonds)
    out = []
    for i, j, order in bonds:
        name = environment(letters, around, i, j, order, anions)
        out.append((float(np.linalg.norm(xyz[i] - xyz[j]) - TYPICAL[name]), i, j, name))
    return out


def worst_bond(letters, xyz, bonds, anions=()):
    return max(bond_deviations(letters, xyz, bonds, anions), key=lambda d: (abs(d[0]), -d[1], -d[2]))


def dihedral(p, a, b, c, d):
    b0, b1, b2 = p[a] - p[b], p[c] - p[b], p[d] - p[c]
    b1 = b1 / np.linalg.norm(b1)
    v = b0 - (b0 @ b1) * b1
    w = b2 - (b2 @ b1) * b1
    return math.degrees(math.atan2(float(np.cross(b1, v) @ w), float(v @ w)))


def open_double_bonds(letters, bonds, in_ring):
    """Each C=C outside rings with a heavy neighbour on both ends, as
    (a, b, c, d): b=c the double bond, a and d the heavy neighbours with the
    lowest indices."""
    around = neighbours_of(len(letters), bonds)
    out = []
    for i, j, order in bonds:
        if order != "=" or letters[i] != "C" or letters[j] != "C" or (i, j) in in_ring:
            continue
        ends = []
        for k, other in ((i, j), (j, i)):
            heavy = sorted(m for m, _ in around[k] if m != other and letters[m] != "H")
            ends.append(heavy[0] if heavy else None)
        if None not in ends:
            out.append((ends[0], i, j, ends[1]))
    return out


def cis_or_trans(xyz, quad):
    """'Z' when the two heavy neighbours lie on the same side (these chain
    double bonds carry one heavy neighbour and one H on each end)."""
    return "Z" if abs(dihedral(xyz, *quad)) < 90.0 else "E"


def cremer_pople(xyz, ring):
    """Q (A) and theta (degrees) of a six-membered ring in the given order
    (theta near 0 or 180 is a chair, near 90 a boat or twist-boat), or
    Q and phase for a five-membered one (theta None)."""
    p = xyz[list(ring)]
    p = p - p.mean(axis=0)
    n = len(ring)
    angles = 2.0 * math.pi * np.arange(n) / n
    r1 = (p * np.sin(angles)[:, None]).sum(axis=0)
    r2 = (p * np.cos(angles)[:, None]).sum(axis=0)
    normal = np.cross(r1, r2)
    normal /= np.linalg.norm(normal)
    z = p @ normal
    q2c = math.sqrt(2.0 / n) * float(np.sum(z * np.cos(2.0 * 2.0 * math.pi * np.arange(n) / n)))
    q2s = -math.sqrt(2.0 / n) * float(np.sum(z * np.sin(2.0 * 2.0 * math.pi * np.arange(n) / n)))
    if n == 5:
        return math.hypot(q2c, q2s), None
    q3 = float(np.sum(z * np.cos(math.pi * np.arange(n)))) / math.sqrt(n)
    q = math.sqrt(q2c ** 2 + q2s ** 2 + q3 ** 2)
    return q, math.degrees(math.acos(max(-1.0, min(1.0, q3 / q))))


def is_chair(theta):
    return theta is not None and min(theta, 180.0 - theta) <= CHAIR_THETA


def path_lengths(n, bonds):
    """Bonds on the shortest path between every two atoms; n + 1 across
    pieces."""
    around = neighbours_of(n, bonds)
    out = np.full((n, n), n + 1, dtype=int)
    for start in range(n):
        out[start][start] = 0
        frontier = [start]
        while frontier:
            following = []
            for i in frontier:
                for j, _ in around[i]:
                    if out[start][j] == n + 1:
                        out[start][j] = out[start][i] + 1
                        following.append(j)
            frontier = following
    return out


def closest_hydrogens(letters, xyz, bonds):
    """The closest two hydrogens three or more bonds apart: (distance, i, j)."""
    hs = [i for i, letter in enumerate(letters) if letter == "H"]
    apart = path_lengths(len(letters), bonds)
    best = (math.inf, None, None)
    for k, i in enumerate(hs):
        for j in hs[k + 1:]:
            if apart[i][j] >= 3:
                d = float(np.linalg.norm(xyz[i] - xyz[j]))
                if d < best[0]:
                    best = (d, i, j)
    return best


def closest_ion_hydrogen(letters, xyz):
    """The closest ion (X) and hydrogen: (distance, ion, hydrogen)."""
    return closest_to_ion(letters, xyz, ("H",))


def closest_ion_oxygen(letters, xyz):
    """The closest ion (X) and oxygen, a water's (Y) too: (distance, ion,
    oxygen)."""
    return closest_to_ion(letters, xyz, ("O", "Y"))


def closest_to_ion(letters, xyz, wanted):
    best = (math.inf, None, None)
    for i, letter in enumerate(letters):
        if letter != "X":
            continue
        for j, other in enumerate(letters):
            if other in wanted:
                d = float(np.linalg.norm(xyz[i] - xyz[j]))
                if d < best[0]:
                    best = (d, i, j)
    return best
