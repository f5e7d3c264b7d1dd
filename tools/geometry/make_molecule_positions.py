#!/usr/bin/python3
"""Builds the atom positions of the built-in molecules and writes
molecules/molecule_positions.cpp.

Run from the source root with Debian's Python (it has RDKit):
    /usr/bin/python3 tools/geometry/make_molecule_positions.py
    /usr/bin/python3 tools/geometry/relax_into_box.py 0
The second step mends the bonds that fitting the first phospholipid around
its fixed head group squeezes.

Each molecule is built from a SMILES, embedded with ETKDG and optimised with
MMFF (chains held all-trans), turned so that its principal axes lie on the
axes the table gives it, and then brought to the table's exact per-axis
ranges by the smallest per-axis change. Everything is seeded, so a run
reproduces the committed file byte for byte.
"""

import itertools
import math
import os
import re
import sys

import numpy as np
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdCIPLabeler, rdMolTransforms
from rdkit.Chem import rdForceFieldHelpers as ForceFields
from scipy.optimize import minimize
from scipy.spatial.transform import Rotation

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atom_order import order_atoms  # noqa: E402

RDLogger.DisableLog("rdApp.*")

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUTPUT = os.path.join(ROOT, "molecules", "molecule_positions.cpp")
SEED = 20240611
DECIMALS = 6
# Conformers whose principal extents fit best get the full rotation fit.
REFINED = 8

# Smallest and largest value of x, y and z, as the table writes them.
BOUNDS = [
    (("-11.28", "14.766"), ("-3.561", "4.608"), ("-3.816", "4.069")),
    (("-12.283", "16.989"), ("-3.752", "5.153"), ("-3.382", "3.432")),
    (("-1.934", "1.962"), ("-1.248", "1.018"), ("-1.188", "0.969")),
    (("-0.816522", "0.816522"), ("0", "0.577415"), ("0", "0")),
    (("-5.638", "5.638"), ("-5.638", "5.638"), ("-17.5175", "17.5175")),
    (("-3.774", "3.774"), ("-3.9325", "3.9325"), ("-4.06", "4.06")),
    (("-12.53729596", "11.94449529"), ("-1.57952836", "2.196499111"), ("-0.89", "0.89")),
    (("-8.9435", "8.9435"), ("-2.94", "2.94"), ("-3.2585", "3.2585")),
    (("-11.32849552", "10.73569484"), ("-1.350958913", "1.968454986"), ("-0.89", "0.89")),
    (("-12.00645611", "11.14363993"), ("-1.468943767", "1.969012644"), ("-0.89", "0.89")),
    (("-3.516", "3.88"), ("-2.08", "1.797"), ("-1.537", "1.929")),
    (("-4.0335", "4.0335"), ("-5.7585", "5.7585"), ("-2.938", "2.938")),
    (("-13.66213207", "12.48819237"), ("-3.646377888", "4.871301121"), ("-20.06", "20.06")),
    (("-9.634", "9.608"), ("-3.407", "3.407"), ("-5.072", "5.072")),
]

WATER = [(0.0, 0.0, 0.0), (0.816522, 0.577415, 0.0), (-0.816522, 0.577415, 0.0)]
UREA = [(0.982, -0.545, -0.519), (0.059, 0.148, 0.141), (0.403, 1.018, 0.969), (-1.232, -0.085, -0.081),
        (1.962, -0.368, -0.35), (0.704, -1.248, -1.188), (-1.934, 0.441, 0.42), (-1.51, -0.788, -0.75)]
# The phosphoethanolamine head of entry 0: P, N and the four phosphate oxygens.
HEAD = [(-6.213, -0.508, -2.066), (-7.445, 3.585, -0.929), (-4.781, -1.045, -1.532),
        (-6.467, 0.76, -1.074), (-7.286, -1.426, -1.656), (-6.069, -0.181, -3.447)]

LAUROYL = "C(=O)CCCCCCCCCCC"
PENTAENOYL = "C(=O)/C=C/C=C/C=C/C=C/C=C/CCCCC"
STEAROYL = "C(=O)CCCCCCCCCCCCCCCCC"

# index -> (SMILES, what the entry is). SMILES atoms are written roughly in
# the order of the letters; the order search breaks ties by SMILES index.
ENTRIES = {
    0: ("P(=O)([O-])(OCC[NH3+])OC[C@@H](CO%s)O%s.CC(=O)[O-]" % (LAUROYL, LAUROYL),
        "1,2-dilauroyl-sn-glycero-3-phosphoethanolamine (zwitterion) with an acetate ion "
        "hydrogen-bonded to its ammonium group; acyl chains all-trans"),
    1: ("C[N+](C)(C)CCOP(=O)(O)OC[C@@H](CO%s)O%s" % (PENTAENOYL, PENTAENOYL),
        "1,2-bis[(2E,4E,6E,8E,10E)-hexadeca-2,4,6,8,10-pentaenoyl]-sn-glycero-3-phosphocholine "
        "with its phosphate protonated (cation); chains all-trans"),
    5: ("C([C@@H]1[C@H]([C@@H]([C@H]([C@H](O1)O[C@]2([C@H]([C@@H]([C@H](O2)CO)O)O)CO)O)O)O)O",
        "sucrose, alpha-D-glucopyranosyl-(1->2)-beta-D-fructofuranoside"),
    6: ("C(=O)(OC)CCCCCCC/C=C/CCCCCCCC",
        "methyl elaidate, methyl (9E)-octadec-9-enoate: the methyl ester of oleic acid's trans "
        "isomer, as only the trans chain lies straight; chain all-trans"),
    7: ("C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)[O-])C)C",
        "cholesterol 3-alkoxide (cholest-5-en-3beta-olate): cholesterol without its hydroxyl H"),
    8: ("C(=O)(OC)CCCCCCCCCCCCCCC",
        "methyl palmitate, methyl hexadecanoate: palmitic acid as its methyl ester; chain all-trans"),
    9: ("C(=O)(O)CCCCCCC/C=C/C/C=C/CCCCC",
        "linoelaidic acid, (9E,12E)-octadeca-9,12-dienoic acid: linoleic acid's trans isomer, "
        "as only trans double bonds keep the chain straight; chain all-trans"),
    10: ("O1C(=O)C(O)=C(O)[C@@H]1[C@@H](O)CO",
         "L-ascorbic acid"),
    11: ("C[C@]12CCC(=O)C=C1CC[C@@H]3[C@@H]2[C@H](C[C@]4([C@H]3CC[C@@H]4C(=O)CO)C=O)O",
         "aldosterone, 18-aldehyde form (11beta,21-dihydroxy-3,20-dioxopregn-4-en-18-al)"),
    12: ("CCCCCCCCCCCCCCCCCC(=O)OCC(CO%s)O%s" % (STEAROYL, STEAROYL),
         "tristearin, glycerol tristearate; chains all-trans"),
    13: ("CC1=C(C2=C(CC[C@@](O2)(C)CCC[C@H](C)CCC[C@H](C)CCCC(C)C)C(=C1O)C)C",
         "RRR-alpha-tocopherol"),
}

# Where the ends of the chains are drawn to, in SMILES order, to give the
# long lipids their shape before the final minimisation: tristearin as a T
# (the outer chains opposed along z, the middle one along x), the
# phospholipids with both chains side by side along x.
PULLS = {
    12: [(-11.0, 0.0, 19.0), (-11.0, 0.0, -19.0), (11.5, 0.0, 0.0)],
    1: [(15.5, -1.0, 0.0), (15.5, 3.5, 0.0)],
}
# Further shapes tried for the lipids; each is a job of its own, and the one
# that needs the smallest change wins. Entry 0's head is fixed, so only the
# chains can be placed.
VARIANTS = {
    0: [[(13.5, -1.5, 1.0), (13.5, 2.5, 1.0)], [(13.5, -1.5, 2.0), (13.5, 2.5, 2.0)],
        [(13.5, -1.0, 2.8), (13.5, 3.0, 2.8)], [(13.5, 0.5, -0.5), (13.5, 0.5, 3.0)],
        [(13.5, -2.0, 1.5), (13.5, 2.0, 2.5)], [(13.5, -0.5, 1.0), (13.5, 3.0, 2.5)],
        [(13.5, -1.5, 2.5), (13.5, 1.5, 0.0)], [(13.5, 1.0, 2.5), (13.5, -2.0, 0.5)]],
    12: [PULLS[12],
         [(-11.0, 0.0, 19.0), (11.5, 0.0, 0.0), (-11.0, 0.0, -19.0)],
         [(-9.0, 2.0, 19.0), (-9.0, -2.0, -19.0), (11.5, 1.0, 0.0)],
         [(-9.0, -1.0, 19.0), (11.5, 2.0, 2.0), (-9.0, 1.0, -19.0)]],
}

KINKED = {6, 9}
RELAX_HEAD_GROUP = True

# How many conformers each generic entry tries.
CONFORMERS = {0: 5, 1: 24, 5: 60, 6: 8, 7: 60, 8: 20, 9: 8, 10: 30, 11: 60, 12: 12, 13: 200}


def read_table():
    """Names of the position arrays and the letters of each entry, from the sources."""
    header = open(os.path.join(ROOT, "molecules", "molecule_positions.h")).read()
    arrays = re.findall(r"extern const AtomPosition (\w+)\[(\d+)\];", header)
    table = open(os.path.join(ROOT, "molecules", "molecule_table.cpp")).read()
    block = re.search(r"kLetters\[\] =(.*?);", table, re.S).group(1)
    letters = "".join(re.findall(r'"([A-Z]*)"', block))
    entries = []
    at = 0
    for name, count in arrays:
        count = int(count)
        entries.append((name, letters[at:at + count]))
        at += count
    assert at == len(letters) == 1006
    return entries


def bounds_of(index):
    return [(float(lo), float(hi)) for lo, hi in BOUNDS[index]]


def heavy_degree(atom):
    return sum(1 for n in atom.GetNeighbors() if n.GetAtomicNum() > 1)


ACYL = Chem.MolFromSmarts("[OX2]C(=O)[#6][#6]")


def chain_torsions(mol, root):
    """Backbone torsions of the open chains, each oriented away from root, as
    (atoms, allylic) pairs; allylic ones sit next to a C=C double bond. Each
    acyl group's single-bonded O is set anti to the chain's third carbon, so
    that the carbonyl lies in the plane of the chain."""
    distances = Chem.GetDistanceMatrix(mol)
    torsions = []

    def double(i, j):
        bond = mol.GetBondBetweenAtoms(i, j)
        return bond.GetBondType() == Chem.BondType.DOUBLE

    def add(quad):
        if distances[root][quad[0]] > distances[root][quad[3]]:
            quad = quad[::-1]
        single = not double(quad[1], quad[2])
        allylic = single and (double(quad[0], quad[1]) or double(quad[2], quad[3]))
        torsions.append((quad, allylic))

    for bond in mol.GetBonds():
        b, c = bond.GetBeginAtom(), bond.GetEndAtom()
        if bond.IsInRing() or b.GetSymbol() != "C" or c.GetSymbol() != "C":
            continue
        if heavy_degree(b) != 2 or heavy_degree(c) != 2:
            continue
        a = [n for n in b.GetNeighbors() if n.GetAtomicNum() > 1 and n.GetIdx() != c.GetIdx()][0]
        d = [n for n in c.GetNeighbors() if n.GetAtomicNum() > 1 and n.GetIdx() != b.GetIdx()][0]
        add((a.GetIdx(), b.GetIdx(), c.GetIdx(), d.GetIdx()))
    for o, c1, _, c2, c3 in mol.GetSubstructMatches(ACYL):
        if heavy_degree(mol.GetAtomWithIdx(c2)) == 2:
            add((o, c1, c2, c3))
    torsions.sort(key=lambda t: distances[root][t[0][1]])
    return torsions


def optimise(mol, cid, torsions, fixed=(), distance_restraints=(), kinks=(), pulls=(), reach=1.0,
             release=True, strength=5.0):
    """MMFF with the chain torsions held anti, or syn where kinks says so.
    pulls first drags atoms towards points, which sets the overall shape of
    the long flexible molecules; the final minimisation runs without them."""
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    conf = mol.GetConformer(cid)
    angles = [0.0 if quad in kinks else 180.0 for quad, _ in torsions]
    for (quad, _), angle in zip(torsions, angles):
        rdMolTransforms.SetDihedralDeg(conf, *quad, angle)

    def field(with_pulls):
        ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid)
        if with_pulls:
            for atom, point in pulls:
                ff.AddExtraPoint(*point, True)
            ff.Initialize()
            for k, (atom, _) in enumerate(pulls):
                ff.MMFFAddDistanceConstraint(atom, mol.GetNumAtoms() + k, False, 0.0, reach, strength)
        for (quad, _), angle in zip(torsions, angles):
            ff.MMFFAddTorsionConstraint(*quad, False, angle - 1.0, angle + 1.0, 200.0)
        for i in fixed:
            ff.AddFixedPoint(i)
        for i, j, lo, hi in distance_restraints:
            ff.MMFFAddDistanceConstraint(i, j, False, lo, hi, 100.0)
        return ff

    if pulls:
        ff = field(True)
        ff.Minimize(maxIts=20000)
        positions = np.array(ff.Positions()).reshape(-1, 3)
        for i in range(mol.GetNumAtoms()):
            conf.SetAtomPosition(i, positions[i].tolist())
        if not release:
            return ff.CalcEnergy()
    ff = field(False)
    ff.Minimize(maxIts=20000)
    return ff.CalcEnergy()


def chain_ends(mol):
    """Methyl carbons at the ends of carbon chains, in SMILES order."""
    ends = []
    for atom in mol.GetAtoms():
        heavy = [n for n in atom.GetNeighbors() if n.GetAtomicNum() > 1]
        if atom.GetSymbol() == "C" and len(heavy) == 1 and heavy[0].GetSymbol() == "C" \
                and heavy_degree(heavy[0]) == 2 and atom.GetTotalNumHs(includeNeighbors=True) == 3:
            ends.append(atom.GetIdx())
    return ends


def coordinates(mol, cid):
    return np.array(mol.GetConformer(cid).GetPositions())


def widths_after(coords, rotvec):
    turned = coords @ Rotation.from_rotvec(rotvec).as_matrix().T
    return turned.max(axis=0) - turned.min(axis=0)


def principal_misfit(coords, targets):
    centred = coords - coords.mean(axis=0)
    _, _, vt = np.linalg.svd(centred, full_matrices=False)
    extents = sorted((centred @ vt.T).ptp(axis=0), reverse=True)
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
    changes the bond lengths least."""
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
        if best is None or result.fun < best[0]:
            best = (result.fun, start @ Rotation.from_rotvec(result.x).as_matrix().T)
    return best


def affine_to_bounds(coords, bounds):
    out = coords.copy()
    factors = []
    for k, (lo, hi) in enumerate(bounds):
        cmin, cmax = coords[:, k].min(), coords[:, k].max()
        if cmax - cmin < 1e-12:
            out[:, k] = lo
            factors.append(1.0)
            continue
        scale = (hi - lo) / (cmax - cmin)
        out[:, k] = lo + (coords[:, k] - cmin) * scale
        factors.append(scale)
    return out, factors


def piecewise_to_bounds(coords, bounds, keep):
    """Per axis: the identity across the span of the kept atoms, a stretch on
    each side of it that meets the bound exactly."""
    out = coords.copy()
    factors = []
    for k, (lo, hi) in enumerate(bounds):
        a, b = coords[keep, k].min(), coords[keep, k].max()
        cmin, cmax = coords[:, k].min(), coords[:, k].max()
        below = (lo - a) / (cmin - a) if cmin < a else math.inf
        above = (hi - b) / (cmax - b) if cmax > b else math.inf
        column = coords[:, k]
        out[:, k] = np.where(column < a, a + (column - a) * below,
                             np.where(column > b, b + (column - b) * above, column))
        factors.append((below, above))
    return out, factors


def piecewise_misfit(coords, bounds, keep):
    worst = 0.0
    for k, (lo, hi) in enumerate(bounds):
        a, b = coords[keep, k].min(), coords[keep, k].max()
        cmin, cmax = coords[:, k].min(), coords[:, k].max()
        if cmin >= a - 0.02 or cmax <= b + 0.02:
            return math.inf
        worst = max(worst, abs(math.log((lo - a) / (cmin - a))), abs(math.log((hi - b) / (cmax - b))))
    return worst


def kabsch(moving, target):
    """Rotation r and translation t with moving @ r.T + t closest to target."""
    mc, tc = moving.mean(axis=0), target.mean(axis=0)
    h = (moving - mc).T @ (target - tc)
    u, _, vt = np.linalg.svd(h)
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    return r, tc - mc @ r.T


def sound(mol, xyz):
    """No bond torn or squeezed and no two atoms more than two bonds apart
    pressed together: what a pull can leave behind."""
    distances = Chem.GetDistanceMatrix(mol)
    for bond in mol.GetBonds():
        length = np.linalg.norm(xyz[bond.GetBeginAtomIdx()] - xyz[bond.GetEndAtomIdx()])
        if not 0.9 <= length <= 1.7:
            return False
    gaps = np.linalg.norm(xyz[:, None, :] - xyz[None, :, :], axis=2)
    return not np.any((gaps < 1.6) & (distances > 2))


def embed(mol, count, seed=SEED):
    params = AllChem.ETKDGv3()
    params.randomSeed = seed
    params.numThreads = 1
    # Large flexible molecules embed reliably only from random coordinates.
    params.useRandomCoords = mol.GetNumAtoms() > 100
    return list(AllChem.EmbedMultipleConfs(mol, count, params))


def build_head_group_lipid(index, smiles, variant):
    """Entry 0: the six head atoms stay exactly where they are given. Each
    variant draws the chain ends to another pair of places and embeds its own
    conformers; the variant whose map is nearest the identity wins."""
    mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
    # SMILES atoms: P, N, the glycerol-side ester O, the ethanolamine-side
    # ester O and the two free phosphate oxygens.
    head_atoms = [0, 6, 7, 3, 1, 2]
    head = np.array(HEAD)
    nitrogen = head_atoms[1]
    acetate = list(mol.GetSubstructMatch(Chem.MolFromSmarts("[CH3]C(=O)[O-]")))
    torsions = chain_torsions(mol, head_atoms[0])
    best = None
    pulls = list(zip(chain_ends(mol), VARIANTS[index][variant]))
    for cid in embed(mol, CONFORMERS[index], SEED + variant):
        # Each conformer is laid onto the given head, which MMFF then holds.
        conf = mol.GetConformer(cid)
        xyz = coordinates(mol, cid)
        r, t = kabsch(xyz[head_atoms], head)
        xyz = xyz @ r.T + t
        xyz[head_atoms] = head
        # Acetate on the ammonium hydrogen that points away from the chains.
        hs = [n.GetIdx() for n in mol.GetAtomWithIdx(nitrogen).GetNeighbors() if n.GetSymbol() == "H"]
        h = min(hs, key=lambda i: xyz[i][0] - xyz[nitrogen][0])
        direction = (xyz[h] - xyz[nitrogen]) / np.linalg.norm(xyz[h] - xyz[nitrogen])
        oxygen = acetate[3]
        ac = xyz[acetate]
        shift = xyz[nitrogen] + 2.8 * direction - ac[3]
        ac = ac + shift
        pivot = ac[3]
        along = ac[1] - pivot
        rot, _ = kabsch(np.array([[0, 0, 0], along]), np.array([[0, 0, 0], direction * np.linalg.norm(along)]))
        xyz[acetate] = (ac - pivot) @ rot.T + pivot
        for i, p in enumerate(xyz):
            conf.SetAtomPosition(i, p.tolist())
        optimise(mol, cid, torsions, fixed=head_atoms,
                 distance_restraints=[(nitrogen, oxygen, 2.6, 2.9), (h, oxygen, 1.6, 1.9)],
                 pulls=pulls)
        # Atoms outside the ranges are drawn just inside them, so that the
        # map afterwards only has to stretch a little.
        lows = np.array([lo for lo, _ in bounds_of(index)]) + 0.05
        highs = np.array([hi for _, hi in bounds_of(index)]) - 0.05
        for _ in range(6):
            xyz = coordinates(mol, cid)
            inside = np.clip(xyz, lows, highs)
            outside = [i for i in range(len(xyz)) if i not in head_atoms and np.any(inside[i] != xyz[i])]
            if not outside:
                break
            optimise(mol, cid, torsions, fixed=head_atoms,
                     distance_restraints=[(nitrogen, oxygen, 2.6, 2.9), (h, oxygen, 1.6, 1.9)],
                     pulls=[(i, tuple(inside[i])) for i in outside], reach=0.0, release=False,
                     strength=20.0)
        xyz = coordinates(mol, cid)
        # A sound conformer beats any other; the relaxation after the map
        # mends what the squeeze left.
        score = (not sound(mol, xyz), piecewise_misfit(xyz, bounds_of(index), head_atoms))
        if score[1] < math.inf and (best is None or score < best[0]):
            best = (score, cid, xyz)
    if best is None:
        return None
    score, cid, xyz = best
    mapped, factors = piecewise_to_bounds(xyz, bounds_of(index), head_atoms)
    mapped[head_atoms] = head
    if RELAX_HEAD_GROUP:
        kept = Chem.Mol(mol, confId=cid)
        mapped = relax_in_box(kept, mapped, bounds_of(index), head_atoms)
    pinned = {p: a for p, a in enumerate(head_atoms)}
    return mol, xyz, mapped, factors, pinned, score


def build_generic(index, smiles, variant=0):
    mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
    torsions = chain_torsions(mol, 0)
    bounds = bounds_of(index)
    targets = [hi - lo for lo, hi in bounds]
    # The unsaturated fatty acids' planar chains may turn syn at the bonds
    # next to a double bond; every such choice is tried.
    allylic = [quad for quad, is_allylic in torsions if is_allylic and index in KINKED]
    patterns = [()] + [tuple(q for q, on in zip(allylic, bits) if on)
                       for bits in itertools.product((0, 1), repeat=len(allylic)) if any(bits)]
    cids = embed(mol, CONFORMERS[index] * len(patterns), SEED + variant)
    pulls = []
    if index in PULLS:
        shape = VARIANTS[index][variant] if index in VARIANTS else PULLS[index]
        ends = chain_ends(mol)
        assert len(ends) == len(shape), "chain ends of entry %d" % index
        pulls = list(zip(ends, shape))
    rough = []
    for n, cid in enumerate(cids):
        optimise(mol, cid, torsions, kinks=patterns[n % len(patterns)], pulls=pulls)
        if not sound(mol, coordinates(mol, cid)):
            continue
        rough.append((principal_misfit(coordinates(mol, cid), targets), cid))
    bonds = np.array([(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()])
    best = None
    for _, cid in sorted(rough)[:REFINED]:
        score, turned = fit_rotation(coordinates(mol, cid), targets, bonds)
        if best is None or score < best[0] - 1e-12:
            best = (score, cid, turned)
    score, cid, turned = best
    mapped, factors = affine_to_bounds(turned, bounds)
    return mol, turned, mapped, factors, {}, score


def bond_changes(mol, before, after):
    changes = []
    for bond in mol.GetBonds():
        i, j = bond.GetBeginAtomIdx(), bond.GetEndAtomIdx()
        a = np.linalg.norm(before[i] - before[j])
        b = np.linalg.norm(after[i] - after[j])
        changes.append((b - a, (b - a) / a, a, b))
    if not changes:
        return None
    absolute = max(abs(c[0]) for c in changes)
    relative = max(abs(c[1]) for c in changes)
    shortest = min(c[3] for c in changes)
    longest = max(c[3] for c in changes)
    return absolute, relative, shortest, longest


def relax_in_box(mol, coords, bounds, fixed):
    """MMFF after the map: the fixed atoms and each axis's two extreme atoms
    stay put, every other atom may move only as far as keeps it inside the
    ranges, so bonds the map bent come back to their lengths."""
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    conf = mol.GetConformers()[0]
    cid = conf.GetId()
    for i, p in enumerate(coords):
        conf.SetAtomPosition(i, p.tolist())
    held = set(fixed)
    for k in range(3):
        held.add(int(np.argmin(coords[:, k])))
        held.add(int(np.argmax(coords[:, k])))
    ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=cid)
    lows = np.array([lo for lo, _ in bounds])
    highs = np.array([hi for _, hi in bounds])
    for i, p in enumerate(coords):
        if i in held:
            ff.AddFixedPoint(i)
        else:
            room = max(0.0, float(min(np.min(p - lows), np.min(highs - p))) - 1e-3)
            ff.MMFFAddPositionConstraint(i, room, 1000.0)
    ff.Minimize(maxIts=20000)
    out = np.array(ff.Positions()).reshape(-1, 3)
    out[list(held)] = coords[list(held)]
    return np.clip(out, lows, highs)


def pin_to_bounds(coords, bounds):
    """Rounds for a readable file, then makes the extremes the table's doubles."""
    out = np.round(coords, DECIMALS)
    for k, (lo, hi) in enumerate(bounds):
        column = out[:, k]
        low, high = int(np.argmin(coords[:, k])), int(np.argmax(coords[:, k]))
        column[:] = np.clip(column, lo, hi)
        column[low] = lo
        column[high] = hi
    return out


def check_stereo(mol, smiles):
    reference = Chem.MolFromSmiles(smiles)
    rdCIPLabeler.AssignCIPLabels(reference)
    built = Chem.Mol(mol)
    Chem.AssignStereochemistryFrom3D(built)
    rdCIPLabeler.AssignCIPLabels(built)
    for atom in reference.GetAtoms():
        if atom.HasProp("_CIPCode"):
            got = built.GetAtomWithIdx(atom.GetIdx())
            assert got.HasProp("_CIPCode") and got.GetProp("_CIPCode") == atom.GetProp("_CIPCode"), \
                "stereo centre %d lost" % atom.GetIdx()


def number(value):
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return "0" if text == "-0" else text


def write_output(results, command):
    lines = [
        "// Generated by tools/geometry/make_molecule_positions.py; do not edit.",
        "// Regenerate from the source root with: %s" % command,
        "// and then mend entry 0's squeezed bonds: /usr/bin/python3 tools/geometry/relax_into_box.py 0",
        "// Positions in Angstrom, each array in the order of its entry's letters.",
        '#include "molecules/molecule_positions.h"',
        "",
    ]
    for name, letters, coords, note in results:
        lines.append("// %s" % note)
        lines.append("const AtomPosition %s[%d] = {" % (name, len(letters)))
        for i, (letter, p) in enumerate(zip(letters, coords)):
            lines.append("    {%s, %s, %s},  // %d %s" % (number(p[0]), number(p[1]), number(p[2]), i, letter))
        lines.append("};")
        lines.append("")
    with open(OUTPUT, "w") as out:
        out.write("\n".join(lines))


def build_geometry(job):
    index, variant = job
    bounds = bounds_of(index)
    if index == 4:
        import hyaluronan
        mol, before, mapped, factors, note, smiles = hyaluronan.build(bounds)
        symbols = [hyaluronan.letter_of(a) for a in mol.GetAtoms()]
        return mol, before, mapped, factors, {}, note, smiles, symbols, (False, 0.0)
    smiles, note = ENTRIES[index]
    if index == 0:
        result = build_head_group_lipid(index, smiles, variant)
        if result is None:
            return None
    else:
        result = build_generic(index, smiles, variant)
    mol, before, mapped, factors, pinned, score = result
    if not isinstance(score, tuple):
        score = (False, score)
    check_stereo(mol, smiles)
    symbols = [a.GetSymbol() for a in mol.GetAtoms()]
    return mol, before, mapped, factors, pinned, note, smiles, symbols, score


def finish(index, name, letters, geometry):
    """Pins the extremes, orders the atoms like the letters and reports."""
    if index == 2:
        return name, letters, np.array(UREA), "urea", []
    if index == 3:
        return name, letters, np.array(WATER), "water", []
    mol, before, mapped, factors, pinned, note, smiles, symbols, _ = geometry
    final = pin_to_bounds(mapped, bounds_of(index))
    if index == 0:
        final[list(pinned.values())] = np.array(HEAD)
    bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()]
    order, jumps, stray = order_atoms(symbols, bonds, letters, pinned)
    assert "".join(symbols[i] for i in order) == letters
    change = bond_changes(mol, before, final)
    report = ["%2d %s: factors %s; bonds move <= %.4f A (%.2f%%), now %.3f..%.3f A; jumps %d, stray H %d"
              % (index, name, format_factors(factors), change[0], 100 * change[1],
                 change[2], change[3], jumps, stray),
              "   SMILES %s" % smiles]
    return name, letters, final[order], note, report


def main():
    from multiprocessing import Pool
    table = read_table()
    only = {int(a) for a in sys.argv[1:]}
    wanted = [i for i in range(len(table)) if (not only or i in only) and i not in (2, 3)]
    jobs = [(i, v) for i in wanted for v in range(len(VARIANTS.get(i, [None])))]
    # The slowest first, so that the pool finishes together.
    jobs.sort(key=lambda job: -(CONFORMERS.get(job[0], 400) * len(table[job[0]][1])))
    with Pool(8) as pool:
        geometries = pool.map(build_geometry, jobs, chunksize=1)
    best = {}
    for (index, _), geometry in zip(jobs, geometries):
        if geometry is not None and (index not in best or geometry[-1] < best[index][-1]):
            best[index] = geometry
    results = []
    for index, (name, letters) in enumerate(table):
        if only and index not in only:
            continue
        name, letters, coords, note, report = finish(index, name, letters, best.get(index))
        results.append((name, letters, coords, note))
        if report:
            print("\n".join(report))
    if not only:
        write_output(results, "/usr/bin/python3 tools/geometry/make_molecule_positions.py")


def format_factors(factors):
    parts = []
    for f in factors:
        if isinstance(f, tuple):
            parts.append("%.4f/%.4f" % f)
        else:
            parts.append("%.4f" % f)
    return "(" + ", ".join(parts) + ")"


if __name__ == "__main__":
    main()
