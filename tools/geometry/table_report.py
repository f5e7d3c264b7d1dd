#!/usr/bin/python3
"""Prints, for every entry of a molecule table, what its chemistry checks
see: the E/Z geometry of each open-chain C=C, the Cremer-Pople pucker of each
ring, the worst bond against the typical length of its environment, the
closest two hydrogens three or more bonds apart, and the MMFF energy above
the molecule's free minimum (the lowest of a seeded ETKDG search and of a
free minimisation from the table's own geometry).

    /usr/bin/python3 tools/geometry/table_report.py [TABLE.cpp BONDS.cpp]

reads molecules/molecule_table.cpp and tests/molecules/molecule_bonds.cpp
unless told other files (for instance an older table from git show).
"""

import os
import re
import sys

for variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[variable] = "1"

import numpy as np  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import AllChem  # noqa: E402
from rdkit.Chem import rdForceFieldHelpers as ForceFields  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chemistry  # noqa: E402
import geometry_checks as checks  # noqa: E402
import hyaluronan  # noqa: E402
from molecule_entries import ENTRIES, Helix  # noqa: E402

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SEARCHED = 60
# Threads for the search: a few, as the machine is often shared.
THREADS = 2
SEED = 20240611


def read_table(path):
    rows = re.findall(r"\{(\S+), (\S+), (\S+)\},  // (\d+) ([A-Z])", open(path).read())
    entries, current = [], []
    for x, y, z, index, _ in rows:
        if int(index) == 0 and current:
            entries.append(np.array(current))
            current = []
        current.append([float(x), float(y), float(z)])
    entries.append(np.array(current))
    return entries


def read_bonds(path):
    text = open(path).read()
    out = []
    for block in re.findall(r"kBonds\d+\[\] = \{(.*?)\};", text, re.S):
        out.append([(int(a), int(b), o) for a, b, o in re.findall(r"\{(\d+), (\d+), '(.)'\}", block)])
    return out


def rings_of(letters, bonds):
    mol = chemistry.element_graph(letters, [(i, j) for i, j, _ in bonds])
    return [tuple(ring) for ring in Chem.GetSymmSSSR(mol)]


def table_match(entry, letters, xyz):
    """The recipe's molecule and, for each of its atoms, the table index."""
    mol = Chem.AddHs(Chem.MolFromSmiles(entry.recipe.smiles))
    return mol, chemistry.map_onto_table(mol, letters, xyz)[0]


def anions_of(entry, letters, xyz):
    if isinstance(entry.recipe, Helix):
        return []
    mol, match = table_match(entry, letters, xyz)
    return [match[i] for i in chemistry.alkoxide_oxygens(mol)]


def recipe_rings(entry, letters, xyz, bonds):
    """The rings the recipe gives a form, in table indices and the
    recipe's order, with their form."""
    if isinstance(entry.recipe, Helix):
        graph = chemistry.element_graph(letters, [(i, j) for i, j, _ in bonds])
        return hyaluronan.rings_4c1(graph)
    rings = getattr(entry.recipe, "rings", ())
    if not rings:
        return []
    _, match = table_match(entry, letters, xyz)
    return [(tuple(match[i] for i in ring), form) for ring, form in rings]


def mmff_strain(entry, letters, xyz, bonds):
    """(energy in the table, energy above the free minimum), in kcal/mol."""
    if isinstance(entry.recipe, Helix):
        return hyaluronan.strain_of_table(letters, xyz, bonds)
    mol = Chem.AddHs(Chem.MolFromSmiles(entry.recipe.smiles))
    match = chemistry.map_onto_table(mol, letters, xyz)[0]
    conf = Chem.Conformer(mol.GetNumAtoms())
    for atom, index in enumerate(match):
        conf.SetAtomPosition(atom, xyz[index].tolist())
    mol.RemoveAllConformers()
    table_cid = mol.AddConformer(conf, assignId=True)
    props = ForceFields.MMFFGetMoleculeProperties(mol)
    energy = ForceFields.MMFFGetMoleculeForceField(mol, props, confId=table_cid).CalcEnergy()
    free = Chem.Mol(mol)
    ForceFields.MMFFOptimizeMolecule(free, maxIters=20000)
    lowest = ForceFields.MMFFGetMoleculeForceField(free, props).CalcEnergy()
    params = AllChem.ETKDGv3()
    params.randomSeed = SEED
    params.numThreads = THREADS
    params.useRandomCoords = mol.GetNumAtoms() > 100
    searched = Chem.Mol(mol)
    searched.RemoveAllConformers()
    AllChem.EmbedMultipleConfs(searched, SEARCHED, params)
    for converged, e in ForceFields.MMFFOptimizeMoleculeConfs(searched, maxIters=20000, numThreads=THREADS):
        lowest = min(lowest, e)
    return energy, energy - lowest


def main():
    table = read_table(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "molecules", "molecule_table.cpp"))
    all_bonds = read_bonds(sys.argv[2] if len(sys.argv) > 2
                           else os.path.join(ROOT, "tests", "molecules", "molecule_bonds.cpp"))
    only = [int(a) for a in sys.argv[3:]]
    for index, (entry, xyz, bonds) in enumerate(zip(ENTRIES, table, all_bonds)):
        if only and index not in only:
            continue
        letters = entry.letters
        rings = rings_of(letters, bonds)
        in_ring = set()
        for ring in rings:
            for k in range(len(ring)):
                pair = tuple(sorted((ring[k], ring[(k + 1) % len(ring)])))
                in_ring.add(pair)
        print("%d %s" % (index, entry.name))
        double = checks.open_double_bonds(letters, bonds, in_ring)
        if double:
            print("  C=C: " + ", ".join(
                "%d-%d=%d-%d %s (%.0f deg)" % (a, b, c, d, checks.cis_or_trans(xyz, (a, b, c, d)),
                                               checks.dihedral(xyz, a, b, c, d))
                for a, b, c, d in double))
        ordered = recipe_rings(entry, letters, xyz, bonds)
        ordered_sets = {frozenset(r) for r, _ in ordered}
        for ring, form in ordered:
            q, theta = checks.cremer_pople(xyz, ring)
            print("  ring %s (to be %s): Q %.2f A, theta %.0f deg" % (",".join(map(str, ring)), form, q, theta))
        for ring in rings:
            if frozenset(ring) in ordered_sets:
                continue
            q, theta = checks.cremer_pople(xyz, ring)
            form = "" if theta is None else (" flat" if q < 0.1 else " chair" if checks.is_chair(theta)
                                             else " not a chair")
            print("  ring %s: Q %.2f A%s%s" % (",".join(map(str, ring)), q,
                                               "" if theta is None else ", theta %.0f deg" % theta, form))
        # Bonds between two given atoms are as long as the table gives them.
        given = len(entry.given)
        worst = max((d for d in checks.bond_deviations(letters, xyz, bonds, anions_of(entry, letters, xyz))
                     if not (d[1] < given and d[2] < given)), key=lambda d: (abs(d[0]), -d[1], -d[2]), default=None)
        if worst is None:
            print("  worst bond: none but given ones")
        else:
            deviation, i, j, name = worst
            print("  worst bond: %s%d-%s%d %.3f A, %+.3f from %s %.2f" % (
                letters[i], i, letters[j], j, deviation + checks.TYPICAL[name], deviation, name,
                checks.TYPICAL[name]))
        d, i, j = checks.closest_hydrogens(letters, xyz, bonds)
        if i is not None:
            print("  closest H...H three or more bonds apart: %.2f A (%d, %d)" % (d, i, j))
        if "X" in letters:
            d, i, j = checks.closest_ion_hydrogen(letters, xyz)
            print("  closest X...H: %.2f A (%d, %d)" % (d, i, j))
            d, i, j = checks.closest_ion_oxygen(letters, xyz)
            print("  closest X...O: %.2f A (%d, %d)" % (d, i, j))
        try:
            energy, strain = mmff_strain(entry, letters, xyz, bonds)
            print("  MMFF %.1f kcal/mol, %.1f above the free minimum" % (energy, strain))
        except Exception as error:  # noqa: BLE001 - a report line, not a check
            print("  MMFF: %s" % error)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
