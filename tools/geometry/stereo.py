"""Stereocentres of a published isomeric structure, laid onto a table entry.

Each centre is told by the sign of the signed volume of three of its heavy
neighbours (the three with the lowest table indices) seen from the centre:
the sign the published structure gives is what the entry must show.
"""

import numpy as np
from rdkit import Chem
from rdkit.Chem import AllChem, rdCIPLabeler

import chemistry

SEED = 20240611


class ReferenceMismatch(Exception):
    pass


def reference_molecule(reference):
    """The published structure with one conformer, after checking that its
    SMILES gives each centre of its published name that centre's descriptor
    and has no other centres."""
    mol = Chem.MolFromSmiles(reference.smiles)
    rdCIPLabeler.AssignCIPLabels(mol)
    labels = {a.GetIdx(): a.GetProp("_CIPCode") for a in mol.GetAtoms() if a.HasProp("_CIPCode")}
    named = [d.strip() for d in reference.descriptors.split(",")]
    if len(named) != len(reference.locants) or set(labels) != set(reference.locants):
        raise ReferenceMismatch("%s: its SMILES has centres at %s, its name at %s"
                                % (reference.name, sorted(labels), sorted(reference.locants)))
    for descriptor, atom in zip(named, reference.locants):
        if labels[atom] != descriptor[-1]:
            raise ReferenceMismatch("%s: SMILES atom %d is %s, its name says %s"
                                    % (reference.name, atom, labels[atom], descriptor))
    mol = Chem.AddHs(mol)
    params = AllChem.ETKDGv3()
    params.randomSeed = SEED
    params.numThreads = 1
    # Long flexible molecules embed reliably only from random coordinates.
    params.useRandomCoords = True
    if AllChem.EmbedMolecule(mol, params) != 0:
        raise ReferenceMismatch("%s does not embed" % reference.name)
    return mol


def expected_centres(reference, letters, xyz):
    """(centre, three neighbours, sign, CIP label) in table indices for every
    stereocentre of the reference; every way of laying the reference onto
    the entry must agree."""
    mol = reference_molecule(reference)
    where = np.array(mol.GetConformer().GetPositions())
    centres = [a for a in mol.GetAtoms() if a.HasProp("_CIPCode")]
    found = None
    for match in chemistry.map_onto_table(mol, letters, xyz, heavy_only=reference.heavy_only):
        rows = []
        for atom in centres:
            heavy = [n.GetIdx() for n in atom.GetNeighbors() if n.GetAtomicNum() > 1]
            heavy.sort(key=lambda i: match[i])
            around = heavy[:3]
            sign = 1 if chemistry.signed_volume(where, atom.GetIdx(), around) > 0 else -1
            rows.append((match[atom.GetIdx()], tuple(match[i] for i in around), sign, atom.GetProp("_CIPCode")))
        rows.sort()
        if found is None:
            found = rows
        elif rows != found:
            raise ReferenceMismatch("%s lies on the entry in ways that disagree" % reference.name)
    return found


def mismatches(reference, letters, xyz):
    """The centres of the entry whose signed volume has the wrong sign."""
    wrong = []
    for centre, around, sign, label in expected_centres(reference, letters, xyz):
        if chemistry.signed_volume(xyz, centre, around) * sign <= 0:
            wrong.append((centre, label))
    return wrong
