"""What the geometry tools know about sound structures: bonds as the table's
tests read them and the checks that a conformer must pass before it goes
into the table (the lengths by environment are in geometry_checks.py).

Bond orders are written as in SMILES: "-" single, "=" double, ":" a bond
whose order the resonance spreads out (aromatic rings, the two free oxygens
of a carboxylate or a phosphate anion, the C-N bond of an amide).
"""

import math

import numpy as np
from rdkit import Chem

import geometry_checks

# Covalent radii and the slack with which the tests read bonds from the
# coordinates; X (a sodium ion) and Y (a bound water's oxygen) take none.
COVALENT_RADIUS = {"H": 0.31, "C": 0.76, "N": 0.71, "O": 0.66, "P": 1.07}
BOND_SLACK = 0.4

ION = "X"
# A steroid's C14-C13-C17 closes to about 99 degrees in crystals and in MMFF.
SMALLEST_HEAVY_ANGLE = 98.0
CLOSEST_HEAVY_PAIR = 2.5
HEAVY = "CNOP"


def spread_by_resonance(mol):
    """Bonds that the resonance forms of a carboxylate, a phosphate anion or
    an amide share between single and double."""
    spread = set()
    for atom in mol.GetAtoms():
        if atom.GetSymbol() not in ("C", "P"):
            continue
        terminal = [b for b in atom.GetBonds()
                    if b.GetOtherAtom(atom).GetSymbol() == "O" and b.GetOtherAtom(atom).GetDegree() == 1]
        charged = [b for b in terminal if b.GetOtherAtom(atom).GetFormalCharge() == -1]
        double = [b for b in terminal if b.GetBondType() == Chem.BondType.DOUBLE]
        if charged and double:
            spread.update(b.GetIdx() for b in charged + double)
        if atom.GetSymbol() == "C" and any(b.GetBondType() == Chem.BondType.DOUBLE
                                           and b.GetOtherAtom(atom).GetSymbol() == "O" for b in atom.GetBonds()):
            for b in atom.GetBonds():
                other = b.GetOtherAtom(atom)
                if other.GetSymbol() == "N" and other.GetFormalCharge() == 0 \
                        and b.GetBondType() == Chem.BondType.SINGLE:
                    spread.add(b.GetIdx())
    return spread


def bond_orders(mol):
    """(i, j, order) for every bond of mol, in mol's atom indices."""
    spread = spread_by_resonance(mol)
    out = []
    for bond in mol.GetBonds():
        if bond.GetIsAromatic() or bond.GetIdx() in spread:
            order = ":"
        elif bond.GetBondType() == Chem.BondType.DOUBLE:
            order = "="
        elif bond.GetBondType() == Chem.BondType.SINGLE:
            order = "-"
        else:
            raise ValueError("bond type %s" % bond.GetBondType())
        out.append((bond.GetBeginAtomIdx(), bond.GetEndAtomIdx(), order))
    return out


def read_bonds(letters, xyz):
    """Bonded pairs as the table's tests read them from the coordinates."""
    pairs = []
    for i in range(len(letters)):
        for j in range(i + 1, len(letters)):
            if letters[i] in COVALENT_RADIUS and letters[j] in COVALENT_RADIUS:
                reach = COVALENT_RADIUS[letters[i]] + COVALENT_RADIUS[letters[j]] + BOND_SLACK
                if np.linalg.norm(xyz[i] - xyz[j]) < reach:
                    pairs.append((i, j))
    return pairs


def element_graph(letters, pairs):
    """A molecule of bare elements and single bonds, for matching graphs."""
    rw = Chem.RWMol()
    for letter in letters:
        atom = Chem.Atom(Chem.GetPeriodicTable().GetAtomicNumber(letter) if letter in COVALENT_RADIUS else 0)
        atom.SetNoImplicit(True)
        rw.AddAtom(atom)
    for i, j in pairs:
        rw.AddBond(int(i), int(j), Chem.BondType.SINGLE)
    mol = rw.GetMol()
    mol.UpdatePropertyCache(strict=False)
    return mol


def bare(mol):
    """mol as bare elements and single bonds, hydrogens as they are."""
    rw = Chem.RWMol(mol)
    for atom in rw.GetAtoms():
        atom.SetFormalCharge(0)
        atom.SetIsAromatic(False)
        atom.SetNoImplicit(True)
        atom.SetNumExplicitHs(0)
        atom.SetChiralTag(Chem.ChiralType.CHI_UNSPECIFIED)
    for bond in rw.GetBonds():
        bond.SetBondType(Chem.BondType.SINGLE)
        bond.SetIsAromatic(False)
        bond.SetStereo(Chem.BondStereo.STEREONONE)
    out = rw.GetMol()
    out.UpdatePropertyCache(strict=False)
    return out


def signed_volume(xyz, centre, around):
    a, b, c = (xyz[i] - xyz[centre] for i in around)
    return float(a @ np.cross(b, c))


def report(letters, xyz, bonds, given=(), anions=()):
    """Largest bond deviation from the typical length of its environment
    (bonds between two given atoms aside: their lengths are given), smallest
    angle at a heavy atom, closest pair of heavy atoms three or more bonds
    apart, closest two hydrogens three or more bonds apart and closest ion
    and hydrogen."""
    n = len(letters)
    given = set(given)
    neighbours = [[] for _ in range(n)]
    for i, j, _ in bonds:
        neighbours[i].append(j)
        neighbours[j].append(i)
    deviations = [d for d in geometry_checks.bond_deviations(letters, xyz, bonds, anions)
                  if not (d[1] in given and d[2] in given)]
    # An entry whose every bond is given has no bond of its own to judge.
    worst = max(deviations, key=lambda d: (abs(d[0]), -d[1], -d[2]), default=(0.0, None, None))
    worst_bond = (worst[0], (worst[1], worst[2]) if worst[1] is not None else None)
    smallest_angle = (180.0, None)
    for centre in range(n):
        if letters[centre] not in HEAVY:
            continue
        around = neighbours[centre]
        for k, a in enumerate(around):
            for b in around[k + 1:]:
                u, v = xyz[a] - xyz[centre], xyz[b] - xyz[centre]
                angle = math.degrees(math.acos(np.clip(u @ v / np.linalg.norm(u) / np.linalg.norm(v), -1, 1)))
                if angle < smallest_angle[0]:
                    smallest_angle = (angle, (a, centre, b))
    path = graph_distances(n, bonds)
    heavy = [i for i in range(n) if letters[i] in HEAVY]
    closest = (math.inf, None)
    for k, i in enumerate(heavy):
        for j in heavy[k + 1:]:
            if path[i][j] >= 3:
                d = float(np.linalg.norm(xyz[i] - xyz[j]))
                if d < closest[0]:
                    closest = (d, (i, j))
    hydrogens = geometry_checks.closest_hydrogens(letters, xyz, bonds)
    ion = geometry_checks.closest_ion_hydrogen(ions_as_x(letters), xyz)
    return worst_bond, smallest_angle, closest, hydrogens, ion


def ions_as_x(letters):
    return [ION if a in ("X", "Na") else a for a in letters]


def short_carbons(letters, bonds):
    """Carbons with fewer neighbours than their bonds' orders call for: four
    when all their bonds are single, three with a double or shared one."""
    orders = [[] for _ in letters]
    for i, j, order in bonds:
        orders[i].append(order)
        orders[j].append(order)
    return [i for i, letter in enumerate(letters)
            if letter == "C" and len(orders[i]) != (3 if set(orders[i]) & {"=", ":"} else 4)]


def alkoxide_oxygens(mol):
    return [a.GetIdx() for a in mol.GetAtoms()
            if a.GetSymbol() == "O" and a.GetFormalCharge() == -1 and a.GetDegree() == 1
            and a.GetNeighbors()[0].GetSymbol() == "C" and not a.GetNeighbors()[0].GetIsAromatic()
            and all(b.GetBondType() == Chem.BondType.SINGLE for b in a.GetNeighbors()[0].GetBonds())]


def sound(letters, xyz, bonds, given=(), anions=()):
    worst_bond, smallest_angle, closest, hydrogens, ion = report(letters, xyz, bonds, given, anions)
    return (abs(worst_bond[0]) <= geometry_checks.ENVIRONMENT_TOLERANCE
            and smallest_angle[0] >= SMALLEST_HEAVY_ANGLE and closest[0] >= CLOSEST_HEAVY_PAIR
            and hydrogens[0] >= geometry_checks.CLOSEST_HYDROGENS
            and ion[0] >= geometry_checks.CLOSEST_ION_HYDROGEN
            and geometry_checks.closest_ion_oxygen(ions_as_x(letters), xyz)[0] >= geometry_checks.CLOSEST_ION_OXYGEN
            and not short_carbons(letters, bonds))


def graph_distances(n, bonds):
    """Bonds between every two atoms; pairs in different pieces are far apart."""
    neighbours = [[] for _ in range(n)]
    for i, j, _ in bonds:
        neighbours[i].append(j)
        neighbours[j].append(i)
    far = n + 1
    out = np.full((n, n), far, dtype=int)
    for start in range(n):
        out[start][start] = 0
        frontier = [start]
        while frontier:
            following = []
            for i in frontier:
                for j in neighbours[i]:
                    if out[start][j] == far:
                        out[start][j] = out[start][i] + 1
                        following.append(j)
            frontier = following
    return out


def table_graph(letters, xyz):
    """The table entry as bare elements bonded as the tests read them; the
    letters without a covalent radius (X, Y) are left out. Returns the
    graph and, for each of its atoms, the table index."""
    kept = [i for i, letter in enumerate(letters) if letter in COVALENT_RADIUS]
    position = {i: k for k, i in enumerate(kept)}
    pairs = [(position[i], position[j]) for i, j in read_bonds(letters, xyz)]
    return element_graph([letters[i] for i in kept], pairs), kept


def map_onto_table(mol, letters, xyz, heavy_only=False):
    """Every way of laying mol's atoms onto the table entry's atoms, as
    lists of table indices by mol atom; heavy_only matches mol's heavy atoms
    into the entry, hydrogens aside, as a substructure."""
    graph, kept = table_graph(letters, xyz)
    query = bare(Chem.RemoveHs(mol) if heavy_only else mol)
    if heavy_only:
        graph = bare(Chem.RemoveHs(graph, sanitize=False))
        heavy = [k for k in kept if letters[k] != "H"]
        kept = heavy
    elif query.GetNumAtoms() != graph.GetNumAtoms():
        raise ValueError("atom counts differ")
    # Hydrogens on one atom can be laid on in any order, so a whole molecule
    # takes its first match only.
    matches = graph.GetSubstructMatches(query, uniquify=False, maxMatches=100000 if heavy_only else 1)
    if not matches:
        raise ValueError("the entry's bonds are not the molecule's")
    return [[kept[k] for k in match] for match in matches]
