"""Conformers of one molecule: ETKDG embedding and MMFF minimisation with the
open chains held all-trans, optionally drawn into a shape first."""

import numpy as np
from rdkit import Chem
from rdkit.Chem import AllChem, rdMolTransforms
from rdkit.Chem import rdForceFieldHelpers as ForceFields
from scipy.optimize import minimize

SEED = 20240611
# Threads for embedding; 0 is one per core. The generator sets one.
THREADS = 0
# Atoms more than two bonds apart that a rough conformer may bring this close.
CLOSEST_AFTER_PULL = 1.6

ACYL = Chem.MolFromSmarts("[OX2]C(=O)[#6][#6]")


def heavy_degree(atom):
    return sum(1 for n in atom.GetNeighbors() if n.GetAtomicNum() > 1)


def moved_side(mol, quad):
    """The atoms that setting the torsion quad moves: those on its last
    atom's side of its middle bond."""
    seen = {quad[2]}
    frontier = [quad[2]]
    while frontier:
        atom = frontier.pop()
        for n in mol.GetAtomWithIdx(atom).GetNeighbors():
            if n.GetIdx() not in seen and n.GetIdx() != quad[1]:
                seen.add(n.GetIdx())
                frontier.append(n.GetIdx())
    return seen


def chain_torsions(mol, root, fixed=()):
    """Backbone torsions about the single bonds of the open chains, each
    oriented away from root, as (atoms, allylic) pairs; allylic ones sit next
    to a C=C double bond. Each
    acyl group's single-bonded O is set anti to the chain's third carbon, so
    that the carbonyl lies in the plane of the chain. Torsions that would
    move a fixed atom are left as they are."""
    distances = Chem.GetDistanceMatrix(mol)
    torsions = []

    def double(i, j):
        return mol.GetBondBetweenAtoms(i, j).GetBondType() == Chem.BondType.DOUBLE

    def add(quad):
        if distances[root][quad[0]] > distances[root][quad[3]]:
            quad = quad[::-1]
        single = not double(quad[1], quad[2])
        allylic = single and (double(quad[0], quad[1]) or double(quad[2], quad[3]))
        torsions.append((quad, allylic))

    for bond in mol.GetBonds():
        b, c = bond.GetBeginAtom(), bond.GetEndAtom()
        # A double bond keeps the geometry its SMILES gives it.
        if bond.IsInRing() or b.GetSymbol() != "C" or c.GetSymbol() != "C" or double(b.GetIdx(), c.GetIdx()):
            continue
        if heavy_degree(b) != 2 or heavy_degree(c) != 2:
            continue
        a = [n for n in b.GetNeighbors() if n.GetAtomicNum() > 1 and n.GetIdx() != c.GetIdx()][0]
        d = [n for n in c.GetNeighbors() if n.GetAtomicNum() > 1 and n.GetIdx() != b.GetIdx()][0]
        add((a.GetIdx(), b.GetIdx(), c.GetIdx(), d.GetIdx()))
    for o, c1, _, c2, c3 in mol.GetSubstructMatches(ACYL):
        if heavy_degree(mol.GetAtomWithIdx(c2)) == 2:
            add((o, c1, c2, c3))
    torsions = [t for t in torsions if not set(fixed) & (moved_side(mol, t[0]) - {t[0][2]})]
    torsions.sort(key=lambda t: distances[root][t[0][1]])
    return torsions


def optimise(mol, cid, torsions, fixed=(), restraints=(), kinks=(), pulls=(), reach=1.0, strength=5.0,
             as_they_are=False):
    """MMFF with the chain torsions held anti, or syn where kinks says so,
    or at their present angles. pulls first drags atoms towards points,
    which sets the overall shape of the long flexible molecules, with the
    restraints' distances kept; the final minimisation runs without either."""
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    conf = mol.GetConformer(cid)
    if as_they_are:
        angles = [rdMolTransforms.GetDihedralDeg(conf, *quad) for quad, _ in torsions]
    else:
        angles = [0.0 if quad in kinks else 180.0 for quad, _ in torsions]
        for (quad, _), angle in zip(torsions, angles):
            rdMolTransforms.SetDihedralDeg(conf, *quad, angle)

    def field(shaping):
        ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid)
        if shaping:
            for _, point in pulls:
                ff.AddExtraPoint(*point, True)
            ff.Initialize()
            for k, (atom, _) in enumerate(pulls):
                ff.MMFFAddDistanceConstraint(atom, mol.GetNumAtoms() + k, False, 0.0, reach, strength)
            for i, j, low, high in restraints:
                ff.MMFFAddDistanceConstraint(i, j, False, low, high, 100.0)
        for (quad, _), angle in zip(torsions, angles):
            ff.MMFFAddTorsionConstraint(*quad, False, angle - 1.0, angle + 1.0, 200.0)
        for i in fixed:
            ff.AddFixedPoint(i)
        return ff

    if pulls or restraints:
        ff = field(True)
        ff.Minimize(maxIts=20000)
        positions = np.array(ff.Positions()).reshape(-1, 3)
        for i in range(mol.GetNumAtoms()):
            conf.SetAtomPosition(i, positions[i].tolist())
    ff = field(False)
    ff.Minimize(maxIts=20000)


def coordinates(mol, cid):
    return np.array(mol.GetConformer(cid).GetPositions())


def embed(mol, count, seed):
    params = AllChem.ETKDGv3()
    params.randomSeed = seed
    # Each conformer has a seed of its own, so threads change nothing.
    params.numThreads = THREADS
    # Large flexible molecules embed reliably only from random coordinates.
    params.useRandomCoords = mol.GetNumAtoms() > 100
    return list(AllChem.EmbedMultipleConfs(mol, count, params))


def roughly_sound(mol, xyz):
    """No bond torn or squeezed and no two atoms more than two bonds apart
    pressed together: what a pull can leave behind."""
    distances = Chem.GetDistanceMatrix(mol)
    for bond in mol.GetBonds():
        length = np.linalg.norm(xyz[bond.GetBeginAtomIdx()] - xyz[bond.GetEndAtomIdx()])
        if not 0.9 <= length <= 1.7:
            return False
    gaps = np.linalg.norm(xyz[:, None, :] - xyz[None, :, :], axis=2)
    return not np.any((gaps < CLOSEST_AFTER_PULL) & (distances > 2))


def settle(mol, cid, fixed):
    """Plain MMFF with the fixed atoms held: mends what laying a conformer
    onto them tore."""
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid)
    for i in fixed:
        ff.AddFixedPoint(i)
    ff.Minimize(maxIts=20000)


def heavy_neighbours(mol, atom, but):
    return [n.GetIdx() for n in mol.GetAtomWithIdx(atom).GetNeighbors() if n.GetAtomicNum() > 1 and n.GetIdx() != but]


def free_torsions(mol, fixed, chains):
    """Rotatable bonds that move no fixed atom and are not one of the
    chains' held torsions, each as a torsion oriented away from the fixed
    atoms with the angles it is tried at: staggered, or trans where the bond
    leaves a carbonyl carbon (esters and amides stay Z)."""
    held = {frozenset(quad[1:3]) for quad, _ in chains}
    distances = Chem.GetDistanceMatrix(mol)
    root = fixed[0]
    out = []
    for bond in mol.GetBonds():
        j, k = bond.GetBeginAtomIdx(), bond.GetEndAtomIdx()
        if bond.IsInRing() or bond.GetBondType() != Chem.BondType.SINGLE or frozenset((j, k)) in held:
            continue
        if distances[root][j] > distances[root][k]:
            j, k = k, j
        heavy_j, heavy_k = heavy_neighbours(mol, j, k), heavy_neighbours(mol, k, j)
        if not heavy_j or not heavy_k:
            continue
        quad = (min(heavy_j, key=lambda i: (distances[root][i], i)), j, k,
                max(heavy_k, key=lambda i: (mol.GetAtomWithIdx(i).GetDegree(), -i)))
        moved = moved_side(mol, quad) - {k}
        if set(fixed) & moved:
            continue
        double_to_oxygen = [b.GetBondType() == Chem.BondType.DOUBLE and b.GetOtherAtom(atom).GetSymbol() == "O"
                            for atom in (mol.GetAtomWithIdx(j), mol.GetAtomWithIdx(k)) for b in atom.GetBonds()]
        out.append((quad, sorted(moved), (180.0,) if any(double_to_oxygen) else (60.0, 180.0, 300.0)))
    out.sort(key=lambda t: (distances[root][t[0][1]], t[0]))
    return out


def cross(a, b):
    # np.cross costs far more than this on single vectors.
    return np.array([a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]])


def dihedral(p, quad):
    b0, b1, b2 = p[quad[0]] - p[quad[1]], p[quad[2]] - p[quad[1]], p[quad[3]] - p[quad[2]]
    b1 = b1 / np.linalg.norm(b1)
    v = b0 - (b0 @ b1) * b1
    w = b2 - (b2 @ b1) * b1
    return np.degrees(np.arctan2(cross(b1, v) @ w, v @ w))


def axis_rotation(axis, theta):
    """The rotation by theta (radians) about the unit vector axis."""
    k = np.array([[0.0, -axis[2], axis[1]], [axis[2], 0.0, -axis[0]], [-axis[1], axis[0], 0.0]])
    return np.eye(3) + np.sin(theta) * k + (1.0 - np.cos(theta)) * (k @ k)


def turned(p, quad, moved, angle):
    """p with the torsion quad set to angle, by turning the moved atoms."""
    axis = p[quad[2]] - p[quad[1]]
    r = axis_rotation(axis / np.linalg.norm(axis), np.radians(angle - dihedral(p, quad)))
    out = p.copy()
    out[moved] = (p[moved] - p[quad[2]]) @ r.T + p[quad[2]]
    return out


def search_torsions(xyz, torsions, score, keep=True):
    """Every combination of the torsions' angles, in order; returns the
    combinations' (score, coordinates), or with keep False (score, angles),
    best first."""
    found = []

    def visit(p, depth, angles):
        if depth == len(torsions):
            found.append((score(p), len(found), p if keep else angles))
            return
        quad, moved, choices = torsions[depth]
        for angle in choices:
            visit(turned(p, quad, moved, angle), depth + 1, angles + (angle,))

    visit(xyz, 0, ())
    found.sort(key=lambda f: (f[0], f[1]))
    return [(s, p) for s, _, p in found]


def pieces(mol):
    """The atoms of each separate piece of mol, the largest first."""
    return sorted((sorted(f) for f in Chem.GetMolFrags(mol)), key=lambda f: (-len(f), f))


def rotation_onto(u, v):
    """A rotation taking the unit vector u onto the unit vector v."""
    axis = np.cross(u, v)
    s, c = np.linalg.norm(axis), float(u @ v)
    if s < 1e-9:
        if c > 0:
            return np.eye(3)
        other = np.array([1.0, 0.0, 0.0]) if abs(u[0]) < 0.9 else np.array([0.0, 1.0, 0.0])
        axis = np.cross(u, other)
        axis /= np.linalg.norm(axis)
        return 2.0 * np.outer(axis, axis) - np.eye(3)
    return axis_rotation(axis / s, np.arctan2(s, c))


def placements(mol, xyz, anchor, atom, distance, spins=12):
    """Ways to lay the piece that holds atom beside anchor: atom on the line
    from anchor through one of its hydrogens, distance away, the rest of the
    piece pointing further out, turned about that line in steps."""
    piece = [f for f in pieces(mol) if atom in f][0]
    hydrogens = [n.GetIdx() for n in mol.GetAtomWithIdx(anchor).GetNeighbors() if n.GetSymbol() == "H"]
    body = xyz[piece] - xyz[atom]
    out_of_piece = body.mean(axis=0)
    out_of_piece /= np.linalg.norm(out_of_piece)
    for h in hydrogens:
        u = xyz[h] - xyz[anchor]
        u /= np.linalg.norm(u)
        laid = body @ rotation_onto(out_of_piece, u).T
        for step in range(spins):
            spin = axis_rotation(u, 2.0 * np.pi * step / spins)
            placed = xyz.copy()
            placed[piece] = laid @ spin.T + xyz[anchor] + distance * u
            yield placed


def with_torsions(xyz, torsions, angles):
    p = xyz
    for (quad, moved, _), angle in zip(torsions, angles):
        p = turned(p, quad, moved, angle)
    return p


def fit_torsions(xyz, torsions, cost):
    """Torsion angles, started from their present values, that make cost
    of the coordinates smallest; returns the coordinates."""
    start = np.array([dihedral(xyz, quad) for quad, _, _ in torsions])
    result = minimize(lambda angles: cost(with_torsions(xyz, torsions, angles)), start, method="Powell",
                      options={"xtol": 1e-3, "ftol": 1e-9, "maxfev": 20000})
    return with_torsions(xyz, torsions, result.x)


def leading(mol, chains, count):
    """The chain torsions with fewer than count others between them and the
    root, in the free_torsions form with staggered angles."""
    sides = [moved_side(mol, quad) - {quad[2]} for quad, _ in chains]
    out = []
    for (quad, _), side in zip(chains, sides):
        before = sum(1 for other, (q, _) in zip(sides, chains) if q != quad and quad[1] in other)
        if before < count:
            out.append((quad, sorted(side), (60.0, 180.0, 300.0)))
    return out
