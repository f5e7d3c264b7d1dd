"""Brings a conformer to the table's exact ranges: a turn that lines its
extents up with the ranges, a per-axis scaling as a start, and then MMFF
inside the box, so that the bonds keep their lengths while the atoms at the
extremes lie exactly on the box's faces."""

import math

import numpy as np
from rdkit.Chem import rdForceFieldHelpers as ForceFields
from scipy.optimize import minimize
from scipy.spatial.transform import Rotation

# How hard the atoms are drawn into the box, in kcal/mol/A^2, before the
# box's faces hold them exactly.
DRAWS = (100.0, 10000.0)
# How hard a tethered atom is drawn back beyond its reach, in kcal/mol/A^2.
TETHER = 100.0
# How hard a distance is drawn back into its span, in kcal/mol/A^2.
SPAN = 10000.0


def principal_misfit(coords, targets):
    centred = coords - coords.mean(axis=0)
    _, _, vt = np.linalg.svd(centred, full_matrices=False)
    extents = sorted(np.ptp(centred @ vt.T, axis=0), reverse=True)
    return max(abs(math.log(t / w)) for t, w in zip(sorted(targets, reverse=True), extents))


def bond_misfit(turned, targets, bonds):
    """Largest relative change of a bond length when the axes are scaled to
    the target widths, plus a little of the mean change so that the bonds
    below the largest change move as little as they can too."""
    widths = turned.max(axis=0) - turned.min(axis=0)
    scale = np.asarray(targets) / widths
    vectors = turned[bonds[:, 0]] - turned[bonds[:, 1]]
    ratio = np.linalg.norm(vectors * scale, axis=1) / np.linalg.norm(vectors, axis=1)
    change = np.abs(np.log(ratio))
    return float(np.max(change) + 0.3 * np.sqrt(np.mean(change ** 2)))


def fit_rotation(coords, targets, bonds):
    """Proper rotation after which scaling the axes to the target widths
    changes the bond lengths least, as (misfit, turned coordinates)."""
    centred = coords - coords.mean(axis=0)
    _, _, vt = np.linalg.svd(centred, full_matrices=False)
    by_width = np.argsort(-np.asarray(targets))
    best = None
    for signs in ((1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1)):
        frame = np.zeros((3, 3))
        for rank, axis in enumerate(by_width):
            frame[axis] = vt[rank] * signs[rank]
        if np.linalg.det(frame) < 0:
            frame[by_width[2]] *= -1
        start = centred @ frame.T

        def misfit(rotvec):
            return bond_misfit(start @ Rotation.from_rotvec(rotvec).as_matrix().T, targets, bonds)

        result = minimize(misfit, np.zeros(3), method="Nelder-Mead",
                          options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 6000})
        # Twin frames of a symmetric molecule tie; the first wins.
        score = round(float(result.fun), 8)
        if best is None or score < best[0]:
            best = (score, start @ Rotation.from_rotvec(result.x).as_matrix().T)
    return best


def scale_to_ranges(coords, lows, highs):
    """Per axis, the affine map of the coordinates onto the range; a flat
    axis goes to its (then single) value."""
    out = coords.copy()
    for k in range(3):
        cmin, cmax = coords[:, k].min(), coords[:, k].max()
        if cmax - cmin < 1e-12:
            out[:, k] = lows[k]
        else:
            out[:, k] = lows[k] + (coords[:, k] - cmin) * (highs[k] - lows[k]) / (cmax - cmin)
    return out


def kabsch(moving, target):
    """Rotation r and translation t with moving @ r.T + t closest to target."""
    mc, tc = moving.mean(axis=0), target.mean(axis=0)
    h = (moving - mc).T @ (target - tc)
    u, _, vt = np.linalg.svd(h)
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    return r, tc - mc @ r.T


def face_atoms(xyz, free):
    """For each axis, the free atoms lowest and highest along it."""
    return [(int(free[np.argmin(xyz[free, k])]), int(free[np.argmax(xyz[free, k])])) for k in range(3)]


def relax_in_box(mol, cid, xyz, lows, highs, fixed=(), boxed=None, tethers=(), spans=()):
    """MMFF minimisation in which the fixed atoms stay put and every other
    boxed atom (all, unless told) stays inside the box, with the atoms at the
    extremes of each axis on the box's faces: first drawn there ever harder,
    then held there. tethers are (atom, reach): the atom is drawn back
    whenever it strays further than reach (A) from where it starts; with
    tethers the separate pieces (ions, waters) feel each other too, as they
    do not in a molecule's own relaxation. spans are (i, j, shortest,
    longest): the distance i-j is drawn back into that span. Returns the
    coordinates and their MMFF energy, without the tethers' and spans'."""
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    alone = not tethers
    plain = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid, ignoreInterfragInteractions=alone)
    ff = plain
    if tethers:
        # A tether holds its atom near where the conformer has it.
        conf = mol.GetConformer(cid)
        for i, at in enumerate(xyz):
            conf.SetAtomPosition(i, [float(v) for v in at])
        ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid, ignoreInterfragInteractions=False)
        for atom, reach in tethers:
            ff.MMFFAddPositionConstraint(int(atom), float(reach), TETHER)
        for i, j, shortest, longest in spans:
            ff.MMFFAddDistanceConstraint(int(i), int(j), False, float(shortest), float(longest), SPAN)
        ff.Initialize()
    n = len(xyz)
    fixed = list(fixed)
    inside = np.zeros(n, dtype=bool)
    inside[list(range(n)) if boxed is None else list(boxed)] = True
    free = np.array([i for i in range(n) if i not in set(fixed) and inside[i]])
    held = np.zeros((n, 3), dtype=bool)
    held[fixed] = True
    p = xyz.copy()

    def energy(flat):
        positions = flat.tolist()
        return ff.CalcEnergy(positions), np.array(ff.CalcGrad(positions))

    def solve(start, objective, bounds, tolerance):
        result = minimize(objective, start.ravel(), jac=True, method="L-BFGS-B", bounds=bounds,
                          options={"maxiter": 50000, "maxfun": 200000, "ftol": tolerance, "gtol": 1e-5})
        return result.x.reshape(n, 3)

    def frozen(values):
        out = []
        for i in range(n):
            for k in range(3):
                out.append((values[i][k], values[i][k]) if held[i][k] else (None, None))
        return out

    for draw in DRAWS:
        faces = face_atoms(p, free)

        def objective(flat):
            e, g = energy(flat)
            q = flat.reshape(n, 3)
            # How far each atom lies outside the box, and each extreme atom
            # from its face.
            miss = np.minimum(q - lows, 0.0) + np.maximum(q - highs, 0.0)
            miss[~inside] = 0.0
            for k, (low, high) in enumerate(faces):
                miss[low][k] = q[low][k] - lows[k]
                miss[high][k] = q[high][k] - highs[k]
            return e + draw * np.sum(miss ** 2), g + 2.0 * draw * miss.ravel()

        p = solve(p, objective, frozen(p), 1e-9)

    faces = face_atoms(p, free)
    p[inside] = np.clip(p[inside], lows, highs)
    p[fixed] = xyz[fixed]
    bounds = []
    for i in range(n):
        for k in range(3):
            if held[i][k]:
                bounds.append((p[i][k], p[i][k]))
            elif i == faces[k][0]:
                bounds.append((lows[k], lows[k]))
            elif i == faces[k][1]:
                bounds.append((highs[k], highs[k]))
            elif inside[i]:
                bounds.append((lows[k], highs[k]))
            else:
                bounds.append((None, None))
    for k, (low, high) in enumerate(faces):
        p[low][k] = lows[k]
        p[high][k] = highs[k]
    p = solve(p, energy, bounds, 1e-13)
    return p, plain.CalcEnergy(p.ravel().tolist())
