"""Sodium hyaluronate as one turn of its left-handed 4-fold helix.

Each repeat is -4)-beta-D-GlcA-(1->3)-beta-D-GlcNAc-(1-, the glucuronate's
carboxylate holding a sodium ion (letter X) that binds one water oxygen
(letter Y). Only the hydrogens on carbon are kept. The repeat's geometry comes
from an MMFF-optimised GlcA-GlcNAc-GlcA trisaccharide; the four glycosidic
torsions, with the hydroxymethyl and carboxylate turns, are then searched
for the values whose repeat-to-repeat motion is a screw of exactly -90
degrees and whose four repeats fill the table's ranges, with little strain
and no clash between repeats.
"""

import math

import numpy as np
from rdkit import Chem
from rdkit.Chem import AllChem, rdMolTransforms
from rdkit.Chem import rdForceFieldHelpers as ForceFields
from scipy.optimize import minimize
from scipy.spatial.transform import Rotation

import box_fit
import chemistry
import geometry_checks

SEED = 20240611
# Threads for embedding; 0 is one per core. The generator sets one.
THREADS = 0
REPEATS = 4

# Atom map = 100 * residue + site: sites 1-8 are C1-C8, 11-18 O1-O7 (17 the
# second carboxylate O, 18 the acetyl O), 20 the amide N. Residue 1 is the
# glucuronic acid at the non-reducing end, 2 the N-acetylglucosamine, 3 the
# next glucuronic acid; a link O carries the site of the residue it leaves
# from the reducing side (213 is GlcA 1's O1 = GlcNAc 2's O3).
GLCA_1 = ("[C@@H:101]3[O:115][C@H:105]([C:106](=[O:116])[OH:117])[C@@H:104]([OH:114])"
          "[C@H:103]([OH:113])[C@H:102]3[OH:112]")
GLCNAC_2 = ("[C@@H:201]2[O:215][C@H:205]([CH2:206][OH:216])[C@@H:204]([OH:214])[C@H:203]([O:213]"
            + GLCA_1 + ")[C@H:202]2[NH:220][C:207]([CH3:208])=[O:218]")
TRISACCHARIDE = ("[OH:311][C@@H:301]1[O:315][C@H:305]([C:306](=[O:316])[OH:317])[C@@H:304]([O:314]"
                 + GLCNAC_2 + ")[C@H:303]([OH:313])[C@H:302]1[OH:312]")

PHI1 = (115, 101, 213, 203)
PSI1 = (101, 213, 203, 204)
PHI2 = (215, 201, 314, 304)
PSI2 = (201, 314, 304, 305)
# The GlcNAc's hydroxymethyl and the GlcA's carboxylate turn freely too.
OMEGA = (215, 205, 206, 216)
CARBOXYL = (115, 105, 106, 116)
TORSIONS = (PHI1, PSI1, PHI2, PSI2, OMEGA, CARBOXYL)
GLCA_RING_1 = (101, 102, 103, 104, 105, 115, 106)
GLCA_RING_3 = (301, 302, 303, 304, 305, 315, 306)
# Heavy atoms of one repeat: GlcA 1 without its O4 (the previous repeat's
# link O stands there), the link O 213, GlcNAc 2 and its link O 314.
REPEAT_HEAVY = (101, 102, 103, 104, 105, 106, 112, 113, 115, 116, 117, 213,
                201, 202, 203, 204, 205, 206, 214, 215, 216, 220, 207, 208, 218, 314)
# A repeat's C4 bonds to the previous repeat's O 314.
LINK_FROM, LINK_TO = 314, 104

SODIUM_OXYGEN = 2.40
WATER_SODIUM = 2.40


def letter_of(atom):
    if atom.GetSymbol() == "Na":
        return "X"
    if atom.HasProp("water"):
        return "Y"
    return atom.GetSymbol()


def turn_quarter(coords, k):
    """Exact turn by -90 degrees k times about z: (x, y) -> (y, -x)."""
    out = coords.copy()
    for _ in range(k % 4):
        out[:, 0], out[:, 1] = out[:, 1].copy(), -out[:, 0].copy()
    return out


class Trisaccharide:
    def __init__(self):
        mol = Chem.AddHs(Chem.MolFromSmiles(TRISACCHARIDE))
        self.mol = mol
        self.by_map = {a.GetAtomMapNum(): a.GetIdx() for a in mol.GetAtoms() if a.GetAtomMapNum()}
        params = AllChem.ETKDGv3()
        params.randomSeed = SEED
        # Each conformer has a seed of its own, so threads change nothing.
        params.numThreads = THREADS
        params.useSmallRingTorsions = True
        cids = list(AllChem.EmbedMultipleConfs(mol, 60, params))
        results = ForceFields.MMFFOptimizeMoleculeConfs(mol, maxIters=20000)
        # The lowest conformer with all three rings in the 4C1 chair.
        chairs = [(e, cid) for cid, (_, e) in zip(cids, results) if self.all_chairs(cid)]
        assert chairs, "no conformer has the 4C1 chairs"
        self.base_energy, self.cid = min(chairs)
        self.conf = mol.GetConformer(self.cid)
        props = ForceFields.MMFFGetMoleculeProperties(mol)
        self.ff = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=self.cid)
        self.start = [rdMolTransforms.GetDihedralDeg(self.conf, *self.ids(q)) for q in TORSIONS]
        heavy = [self.by_map[m] for m in REPEAT_HEAVY]
        hydrogens = []
        for m in REPEAT_HEAVY:
            atom = mol.GetAtomWithIdx(self.by_map[m])
            if atom.GetSymbol() == "C":
                hydrogens += [n.GetIdx() for n in atom.GetNeighbors() if n.GetSymbol() == "H"]
        self.repeat = heavy + hydrogens
        self.position_in_repeat = {a: i for i, a in enumerate(self.repeat)}

    def ids(self, maps):
        return tuple(self.by_map[m] for m in maps)

    def all_chairs(self, cid):
        """Every ring substituent equatorial: beta-D-gluco in its 4C1 chair."""
        xyz = np.array(self.mol.GetConformer(cid).GetPositions())
        for residue in (1, 2, 3):
            ring = [self.by_map[100 * residue + s] for s in (1, 2, 3, 4, 5, 15)]
            centred = xyz[ring] - xyz[ring].mean(axis=0)
            normal = np.linalg.svd(centred)[2][2]
            for site in (1, 2, 3, 4, 5):
                atom = self.mol.GetAtomWithIdx(self.by_map[100 * residue + site])
                for n in atom.GetNeighbors():
                    if n.GetAtomicNum() > 1 and n.GetIdx() not in ring:
                        bond = xyz[n.GetIdx()] - xyz[atom.GetIdx()]
                        cosine = abs(bond @ normal) / np.linalg.norm(bond)
                        if cosine > 0.6:
                            return False
        return True

    def set_torsions(self, angles):
        for q, a in zip(TORSIONS, angles):
            rdMolTransforms.SetDihedralDeg(self.conf, *self.ids(q), float(a))
        return np.array(self.conf.GetPositions())

    def energy(self, xyz):
        return self.ff.CalcEnergy(xyz.ravel().tolist()) - self.base_energy


def screw(xyz, tri):
    a = xyz[[tri.by_map[m] for m in GLCA_RING_1]]
    c = xyz[[tri.by_map[m] for m in GLCA_RING_3]]
    ac, cc = a.mean(axis=0), c.mean(axis=0)
    u, _, vt = np.linalg.svd((a - ac).T @ (c - cc))
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    t = cc - ac @ r.T
    rotvec = Rotation.from_matrix(r).as_rotvec()
    angle = np.linalg.norm(rotvec)
    axis = rotvec / angle
    rise = float(t @ axis)
    if rise < 0:
        axis, angle, rise = -axis, -angle, -rise
    point = np.linalg.lstsq(np.eye(3) - r, t - rise * axis, rcond=None)[0]
    return math.degrees(angle), axis, rise, point


def helix_frame(xyz, tri):
    angle, axis, rise, point = screw(xyz, tri)
    x = np.cross(axis, [1.0, 0.0, 0.0])
    if np.linalg.norm(x) < 0.1:
        x = np.cross(axis, [0.0, 1.0, 0.0])
    x /= np.linalg.norm(x)
    y = np.cross(axis, x)
    frame = np.array([x, y, axis])
    unit = (xyz[tri.repeat] - point) @ frame.T
    return angle, rise, unit


def build_helix(unit, rise):
    return np.concatenate([turn_quarter(unit, k) + [0.0, 0.0, k * rise] for k in range(REPEATS)])


def clash(helix, tri, n):
    """Penalty for atoms of different repeats that come too close."""
    heavy = np.array([tri.mol.GetAtomWithIdx(a).GetAtomicNum() > 1 for a in tri.repeat])
    link = {tri.position_in_repeat[tri.by_map[m]] for m in (LINK_FROM, 201)}
    near_link = {tri.position_in_repeat[tri.by_map[m]] for m in (104, 103, 105)}
    penalty = 0.0
    for i in range(REPEATS):
        for j in range(i + 1, REPEATS):
            a, b = helix[i * n:(i + 1) * n], helix[j * n:(j + 1) * n]
            d = np.linalg.norm(a[:, None, :] - b[None, :, :], axis=2)
            limit = np.where(heavy[:, None] & heavy[None, :], 2.9, 2.2)
            if j == i + 1:
                for p in link:
                    for q in near_link:
                        limit[p, q] = 0.0
                        if p == tri.position_in_repeat[tri.by_map[LINK_FROM]]:
                            limit[p, :] = np.minimum(limit[p, :], 2.2)
                hs = [k for k, a_ in enumerate(tri.repeat) if tri.mol.GetAtomWithIdx(a_).GetSymbol() == "H"
                      and tri.mol.GetAtomWithIdx(a_).GetNeighbors()[0].GetAtomMapNum() in (104, 201)]
                for h in hs:
                    limit[h, :] = np.minimum(limit[h, :], 1.9)
                    limit[:, h] = np.minimum(limit[:, h], 1.9)
            over = np.clip(limit - d, 0.0, None)
            penalty += float(np.sum((over / 0.2) ** 2))
    return penalty


def link_error(helix, tri, n):
    f = tri.position_in_repeat[tri.by_map[LINK_FROM]]
    t = tri.position_in_repeat[tri.by_map[LINK_TO]]
    return max(abs(np.linalg.norm(helix[k * n + f] - helix[(k + 1) * n + t]) - 1.43) for k in range(REPEATS - 1))


PHASES = np.radians(np.arange(0.0, 90.0, 0.25))


def half_width(unit):
    """Half-width in x and y of the four repeats at their best turn about the
    axis; by the 4-fold symmetry it is the same in x and y."""
    c, s = np.cos(PHASES)[:, None], np.sin(PHASES)[:, None]
    x = unit[None, :, 0] * c - unit[None, :, 1] * s
    y = unit[None, :, 0] * s + unit[None, :, 1] * c
    widths = np.maximum(np.abs(x), np.abs(y)).max(axis=1)
    best = int(np.argmin(widths))
    return widths[best], PHASES[best]


def sodium_of(unit, tri):
    p = tri.position_in_repeat
    c6 = unit[p[tri.by_map[106]]]
    o1, o2 = unit[p[tri.by_map[116]]], unit[p[tri.by_map[117]]]
    middle = (o1 + o2) / 2
    out = (middle - c6) / np.linalg.norm(middle - c6)
    half = np.linalg.norm(o1 - o2) / 2
    return middle + out * math.sqrt(SODIUM_OXYGEN ** 2 - half ** 2)


def search(tri, length, width):
    n = len(tri.repeat)

    def objective(angles):
        xyz = tri.set_torsions(angles)
        turn, rise, unit = helix_frame(xyz, tri)
        helix = build_helix(unit, rise)
        with_ions = np.vstack([unit, sodium_of(unit, tri)])
        span = rise * (REPEATS - 1) + with_ions[:, 2].max() - with_ions[:, 2].min()
        return (((turn + 90.0) / 0.2) ** 2 + ((span - length) / 0.5) ** 2
                + ((half_width(with_ions)[0] - width) / 0.3) ** 2
                + max(tri.energy(xyz), 0.0) + clash(helix, tri, n)
                + (link_error(helix, tri, n) / 0.01) ** 2)

    rng = np.random.default_rng(SEED)
    samples = rng.uniform(-180.0, 180.0, size=(4000, len(TORSIONS)))
    scored = sorted((objective(s), tuple(s)) for s in samples)
    best = None
    for _, start in scored[:16]:
        result = minimize(objective, np.array(start), method="Nelder-Mead",
                          options={"xatol": 1e-6, "fatol": 1e-9, "maxiter": 3000})
        if best is None or result.fun < best.fun:
            best = result
    return best.x, best.fun


def place_ions(unit, tri, rise):
    """Sodium on the carboxylate's bisector; water on the sodium, inside the
    helix's outline, where it is farthest from every other atom."""
    sodium = sodium_of(unit, tri)
    with_sodium = np.vstack([unit, sodium])
    helix = build_helix(with_sodium, rise)
    width, phase = half_width(with_sodium)
    c, s = math.cos(phase), math.sin(phase)
    low, high = helix[:, 2].min(), helix[:, 2].max()
    golden = math.pi * (3.0 - math.sqrt(5.0))
    best = None
    for i in range(400):
        z = 1.0 - 2.0 * (i + 0.5) / 400
        r = math.sqrt(1.0 - z * z)
        direction = np.array([r * math.cos(golden * i), r * math.sin(golden * i), z])
        water = sodium + WATER_SODIUM * direction
        images = build_helix(water[None, :], rise)
        others = np.vstack([helix, images])
        d = np.linalg.norm(others - water, axis=1)
        d = d[d > 1e-6]
        d = np.sort(d)
        nearest = d[1] if abs(d[0] - WATER_SODIUM) < 1e-6 else d[0]
        x, y = water[0] * c - water[1] * s, water[0] * s + water[1] * c
        inside = max(abs(x), abs(y)) <= width and low <= water[2] <= high
        if best is None or (inside, nearest) > best[:2]:
            best = (inside, nearest, water)
    return sodium, best[2]


def assemble(tri):
    """The molecule: four repeats, each followed by its sodium, then the
    waters. index_of maps (repeat, position in the repeat) to an atom, the
    sodium at position n and the water at n + 1."""
    n = len(tri.repeat)
    rw = Chem.RWMol()
    index_of = {}
    for k in range(REPEATS):
        for i, a in enumerate(tri.repeat):
            atom = Chem.Atom(tri.mol.GetAtomWithIdx(a).GetAtomicNum())
            index_of[(k, i)] = rw.AddAtom(atom)
        index_of[(k, n)] = rw.AddAtom(Chem.Atom(11))
    for k in range(REPEATS):
        atom = Chem.Atom(8)
        atom.SetProp("water", "1")
        index_of[(k, n + 1)] = rw.AddAtom(atom)
    in_repeat = set(tri.repeat)
    for bond in tri.mol.GetBonds():
        i, j = bond.GetBeginAtomIdx(), bond.GetEndAtomIdx()
        if i in in_repeat and j in in_repeat:
            for k in range(REPEATS):
                rw.AddBond(index_of[(k, tri.position_in_repeat[i])], index_of[(k, tri.position_in_repeat[j])],
                           bond.GetBondType())
    f = tri.position_in_repeat[tri.by_map[LINK_FROM]]
    t = tri.position_in_repeat[tri.by_map[LINK_TO]]
    for k in range(REPEATS - 1):
        rw.AddBond(index_of[(k, f)], index_of[(k + 1, t)], Chem.BondType.SINGLE)
    mol = rw.GetMol()
    for atom in mol.GetAtoms():
        atom.SetNoImplicit(True)
    mol.UpdatePropertyCache(strict=False)
    return mol, index_of


def unsaturated_end(mol, index_of, tri):
    """The first glucuronate, which no link O reaches at C4, as the
    4-deoxy-hex-4-enuronate that hyaluronate lyases leave at the
    non-reducing end: C4=C5, C5's hydrogen moved onto its O3 (the one
    hydroxyl hydrogen shown; its letter comes with the residue's), so that
    every carbon keeps its valence with the repeats' letters. Returns the
    molecule, the moved hydrogen and the oxygen it is on."""
    p = tri.position_in_repeat
    c4, c5 = index_of[(0, p[tri.by_map[104]])], index_of[(0, p[tri.by_map[105]])]
    h5 = [n.GetIdx() for n in mol.GetAtomWithIdx(c5).GetNeighbors() if n.GetSymbol() == "H"][0]
    oxygen = index_of[(0, p[tri.by_map[113]])]
    rw = Chem.RWMol(mol)
    rw.GetBondBetweenAtoms(c4, c5).SetBondType(Chem.BondType.DOUBLE)
    rw.RemoveBond(c5, h5)
    rw.AddBond(oxygen, h5, Chem.BondType.SINGLE)
    out = rw.GetMol()
    for atom in out.GetAtoms():
        atom.SetChiralTag(Chem.ChiralType.CHI_UNSPECIFIED)
    out.UpdatePropertyCache(strict=False)
    return out, h5, oxygen


def with_charges(mol):
    """The sodium ions as Na+ and each carboxylate's single-bonded O as O-."""
    rw = Chem.RWMol(mol)
    for atom in rw.GetAtoms():
        if atom.GetSymbol() == "Na":
            atom.SetFormalCharge(1)
        elif atom.GetSymbol() == "O" and atom.GetDegree() == 1 and not atom.HasProp("water"):
            carbon = atom.GetNeighbors()[0]
            bond = rw.GetBondBetweenAtoms(atom.GetIdx(), carbon.GetIdx())
            if bond.GetBondType() == Chem.BondType.SINGLE and any(
                    b.GetBondType() == Chem.BondType.DOUBLE and b.GetOtherAtom(carbon).GetSymbol() == "O"
                    for b in carbon.GetBonds()):
                atom.SetFormalCharge(-1)
    out = rw.GetMol()
    out.UpdatePropertyCache(strict=False)
    return out


def full_model(mol, xyz):
    """mol with the hydrogens it leaves out (on its hydroxyls, its amide Ns
    and its waters) added after its own atoms, for MMFF: the molecule as it
    is, of which the table shows the heavy atoms and the hydrogens on
    carbon. Returns the model and its coordinates, the added hydrogens
    placed by RDKit."""
    rw = Chem.RWMol(mol)
    for atom in rw.GetAtoms():
        if atom.GetSymbol() in ("O", "N"):
            atom.SetNoImplicit(False)
            atom.SetNumExplicitHs(0)
    model = rw.GetMol()
    Chem.SanitizeMol(model)
    conf = Chem.Conformer(model.GetNumAtoms())
    for i, p in enumerate(xyz):
        conf.SetAtomPosition(i, [float(v) for v in p])
    model.AddConformer(conf, assignId=True)
    model = Chem.AddHs(model, addCoords=True)
    return model, np.array(model.GetConformer().GetPositions())


def settle_added(model, count):
    """MMFF on the added hydrogens alone, the first count atoms held; the
    ions and waters feel the chain."""
    props = ForceFields.MMFFGetMoleculeProperties(model)
    ff = ForceFields.MMFFGetMoleculeForceField(model, props, ignoreInterfragInteractions=False)
    for i in range(count):
        ff.AddFixedPoint(i)
    ff.Minimize(maxIts=20000)
    positions = np.array(ff.Positions()).reshape(-1, 3)
    conf = model.GetConformer()
    for i, p in enumerate(positions):
        conf.SetAtomPosition(i, p.tolist())
    return positions, ff.CalcEnergy()


def rings_4c1(mol):
    """Each pyranose ring with its C4 bonded to an O, as O5, C1 ... C5 (the
    unsaturated end is a half-chair)."""
    out = []
    for ring in Chem.GetSymmSSSR(mol):
        ring = tuple(ring)
        oxygen = [i for i in ring if mol.GetAtomWithIdx(i).GetSymbol() == "O"][0]
        at = ring.index(oxygen)
        ordered = list(ring[at:] + ring[:at])
        # C1 is the ring carbon next to O5 that carries a second oxygen.
        first = mol.GetAtomWithIdx(ordered[1])
        if sum(1 for n in first.GetNeighbors() if n.GetSymbol() == "O") < 2:
            ordered = [ordered[0]] + ordered[1:][::-1]
        c4 = mol.GetAtomWithIdx(ordered[4])
        if any(n.GetSymbol() == "O" for n in c4.GetNeighbors()):
            out.append((tuple(ordered), "4C1"))
    return out


# How far the relaxation may move the chain's heavy atoms from the helix,
# and the ions and waters from where they were placed (A).
HELIX_REACH = 0.3
ION_REACH = 1.0
# The unsaturated end comes from a chair and flattens into a half-chair:
# its atoms near the C=C move further.
HALF_CHAIR_REACH = 1.0
# Each bond is held this close to the typical length of its environment:
# in vacuum the ions draw on the carboxylates beyond what crystals show.
BOND_SPAN = 0.04
# Each sodium's oxygens are held this close to where the builder placed them,
# every other oxygen at least as far; nothing holds one off beyond FAR.
ION_SPAN = 0.02
FAR = 100.0


def ion_spans(mol, xyz):
    """(i, j, shortest, longest) for each sodium: its carboxylate's two
    oxygens and its water held at the distances the builder placed them at,
    as crystals show them (MMFF in vacuum draws them in to about 2.1 A), and
    every other oxygen kept at least as far."""
    charged = [a for a in mol.GetAtoms() if a.GetSymbol() == "O" and a.GetFormalCharge() == -1]
    carboxylate = [n.GetIdx() for a in charged for n in a.GetNeighbors()[0].GetNeighbors()
                   if n.GetSymbol() == "O" and n.GetDegree() == 1]
    waters = [a.GetIdx() for a in mol.GetAtoms() if a.HasProp("water")]
    oxygens = [a.GetIdx() for a in mol.GetAtoms() if a.GetSymbol() == "O"]
    closest = min(SODIUM_OXYGEN, WATER_SODIUM) - ION_SPAN
    spans = []
    for ion in [a.GetIdx() for a in mol.GetAtoms() if a.GetSymbol() == "Na"]:
        by_distance = sorted(oxygens, key=lambda o: (float(np.linalg.norm(xyz[o] - xyz[ion])), o))
        bound = {o: SODIUM_OXYGEN for o in [o for o in by_distance if o in carboxylate][:2]}
        bound.update({o: WATER_SODIUM for o in [o for o in by_distance if o in waters][:1]})
        for o in oxygens:
            target = bound.get(o)
            spans.append((ion, o, closest, FAR) if target is None else (ion, o, target - ION_SPAN, target + ION_SPAN))
    return spans


def relax(mol, xyz, lows, highs):
    """The helix relaxed with MMFF, the hydrogens the table leaves out
    included and the ions and waters feeling the chain: its own atoms held
    in the ranges with the extremes on their faces, the chain's heavy atoms
    tethered to the helix (a free minimisation in vacuum folds it) and the
    ions and waters near their places. Returns its coordinates and the
    model's energy."""
    model, positions = full_model(mol, xyz)
    positions, _ = settle_added(model, mol.GetNumAtoms())
    apart = Chem.GetDistanceMatrix(mol)
    double = [b for b in mol.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE
              and b.GetBeginAtom().GetSymbol() == b.GetEndAtom().GetSymbol() == "C"]
    near_double = {i for b in double for end in (b.GetBeginAtomIdx(), b.GetEndAtomIdx())
                   for i in range(mol.GetNumAtoms()) if apart[end][i] <= 2}
    tethers = []
    for atom in mol.GetAtoms():
        if atom.GetSymbol() == "Na" or atom.HasProp("water"):
            tethers.append((atom.GetIdx(), ION_REACH))
        elif atom.GetIdx() in near_double and atom.GetAtomicNum() > 1:
            tethers.append((atom.GetIdx(), HALF_CHAIR_REACH))
        elif atom.GetAtomicNum() > 1:
            tethers.append((atom.GetIdx(), HELIX_REACH))
    letters = [letter_of(a) for a in mol.GetAtoms()]
    spans = []
    for _, i, j, name in geometry_checks.bond_deviations(letters, xyz, chemistry.bond_orders(mol)):
        typical = geometry_checks.TYPICAL[name]
        spans.append((i, j, typical - BOND_SPAN, typical + BOND_SPAN))
    spans += ion_spans(mol, xyz)
    relaxed, energy = box_fit.relax_in_box(model, 0, positions, lows, highs, boxed=range(mol.GetNumAtoms()),
                                           tethers=tethers, spans=spans)
    return relaxed[:mol.GetNumAtoms()], energy


def strain_of_table(letters, xyz, bonds):
    """MMFF energy of a table's hyaluronan, its left-out hydrogens added and
    settled, and how much of it a free minimisation from there relaxes
    away (kcal/mol)."""
    rw = Chem.RWMol()
    for letter in letters:
        number = {"X": 11, "Y": 8}[letter] if letter in "XY" else Chem.GetPeriodicTable().GetAtomicNumber(letter)
        atom = Chem.Atom(number)
        atom.SetNoImplicit(letter in "CHX")
        rw.AddAtom(atom)
        if letter == "Y":
            rw.GetAtomWithIdx(rw.GetNumAtoms() - 1).SetProp("water", "1")
    shared = {frozenset((i, j)) for i, j, order in bonds if order == ":"}
    for i, j, order in bonds:
        rw.AddBond(i, j, Chem.BondType.DOUBLE if order == "=" else Chem.BondType.SINGLE)
    # A carboxylate's shared pair is written as C(=O)O-, an amide as C(=O)N.
    for atom in rw.GetAtoms():
        pair = [b for b in atom.GetBonds() if b.GetOtherAtom(atom).GetSymbol() == "O"
                and frozenset((b.GetBeginAtomIdx(), b.GetEndAtomIdx())) in shared]
        if len(pair) == 2:
            pair[0].SetBondType(Chem.BondType.DOUBLE)
    mol = with_charges(rw.GetMol())
    model, positions = full_model(mol, xyz)
    positions, energy = settle_added(model, len(letters))
    ForceFields.MMFFOptimizeMolecule(model, maxIters=50000, ignoreInterfragInteractions=False)
    props = ForceFields.MMFFGetMoleculeProperties(model)
    free = ForceFields.MMFFGetMoleculeForceField(model, props, ignoreInterfragInteractions=False).CalcEnergy()
    return energy, energy - free


def build(bounds):
    """The molecule, its helix centred on the z axis (the caller brings it to
    the exact ranges) and a note on how it was built."""
    tri = Trisaccharide()
    (xlo, xhi), (ylo, yhi), (zlo, zhi) = bounds
    angles, misfit = search(tri, zhi - zlo, xhi)
    xyz = tri.set_torsions(angles)
    turn, rise, unit = helix_frame(xyz, tri)
    sodium, water = place_ions(unit, tri, rise)
    unit_all = np.vstack([unit, sodium, water])

    # Turn the whole helix about its axis to its narrowest outline in x and y.
    _, phase = half_width(unit_all)
    c, s = math.cos(phase), math.sin(phase)
    unit_all = unit_all @ np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]]).T

    n = len(tri.repeat)
    helix = np.concatenate([turn_quarter(unit_all, k) + [0.0, 0.0, k * rise] for k in range(REPEATS)])
    helix[:, 2] -= (helix[:, 2].max() + helix[:, 2].min()) / 2

    mol, index_of = assemble(tri)
    before = np.zeros((mol.GetNumAtoms(), 3))
    for k in range(REPEATS):
        for i in range(n + 2):
            before[index_of[(k, i)]] = helix[k * (n + 2) + i]
    mol, hydrogen, oxygen = unsaturated_end(mol, index_of, tri)
    carbon = [a.GetIdx() for a in mol.GetAtomWithIdx(oxygen).GetNeighbors() if a.GetIdx() != hydrogen][0]
    outward = (before[oxygen] - before[carbon]) / np.linalg.norm(before[oxygen] - before[carbon])
    before[hydrogen] = before[oxygen] + 0.97 * outward
    mol = with_charges(mol)

    energy = tri.energy(xyz)
    note = ("sodium hyaluronate, one turn of the left-handed 4-fold helix: four repeats of "
            "-4)-beta-D-GlcA-(1->3)-beta-D-GlcNAc-(1-, the first GlcA the 4-deoxy-hex-4-enuronate of the "
            "non-reducing end; hydrogens on carbon only, and on that first residue's O3; X is the Na+ ion at each "
            "glucuronate's carboxylate, Y the oxygen of a water bound to that ion; relaxed with MMFF in the "
            "ranges, the hydrogens left out included. Helix built from glycosidic torsions "
            "phi1 %.1f psi1 %.1f phi2 %.1f psi2 %.1f (omega %.1f, carboxylate %.1f), rise %.3f A per repeat, trisaccharide strain %.1f "
            "kcal/mol" % (tuple((a + 180.0) % 360.0 - 180.0 for a in angles) + (rise, energy)))
    return mol, before, note
