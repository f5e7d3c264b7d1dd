#!/usr/bin/python3
"""Reads an XYZ file of several blocks with RDKit and with Open Babel and
fails unless both read every block with its atoms, symbols and coordinates
as the file has them.

    /usr/bin/python3 read_with_chemistry_tools.py FILE BLOCKS
"""

import subprocess
import sys

from rdkit import Chem, RDLogger

# Open Babel writes five decimals.
OPEN_BABEL_DIGITS = 1e-5


def blocks_of(text):
    """(block text, [(symbol, x, y, z)]) for each block."""
    lines = text.splitlines()
    out = []
    at = 0
    while at < len(lines):
        count = int(lines[at])
        rows = lines[at + 2:at + 2 + count]
        atoms = [(r.split()[0],) + tuple(float(v) for v in r.split()[1:4]) for r in rows]
        out.append(("\n".join(lines[at:at + 2 + count]) + "\n", atoms))
        at += 2 + count
    return out


def compare(tool, index, atoms, read, tolerance):
    if len(read) != len(atoms):
        return ["%s: block %d has %d atoms, read %d" % (tool, index, len(atoms), len(read))]
    wrong = []
    for k, (given, got) in enumerate(zip(atoms, read)):
        if given[0] != got[0] or any(abs(a - b) > tolerance for a, b in zip(given[1:], got[1:])):
            wrong.append("%s: block %d atom %d is %s, read %s" % (tool, index, k, given, got))
    return wrong


def with_rdkit(blocks):
    RDLogger.DisableLog("rdApp.*")
    wrong = []
    for index, (text, atoms) in enumerate(blocks):
        mol = Chem.MolFromXYZBlock(text)
        if mol is None:
            wrong.append("RDKit: block %d is refused" % index)
            continue
        read = [(a.GetSymbol(),) + tuple(mol.GetConformer().GetAtomPosition(a.GetIdx())) for a in mol.GetAtoms()]
        wrong += compare("RDKit", index, atoms, read, 0.0)
    return wrong


def with_open_babel(path, blocks):
    run = subprocess.run(["obabel", "-ixyz", path, "-oxyz"], capture_output=True, text=True)
    if run.returncode != 0:
        return ["Open Babel: exit status %d: %s" % (run.returncode, run.stderr)]
    read = blocks_of(run.stdout)
    if len(read) != len(blocks):
        return ["Open Babel: %d blocks read of %d: %s" % (len(read), len(blocks), run.stderr.strip())]
    wrong = []
    for index, ((_, atoms), (_, got)) in enumerate(zip(blocks, read)):
        wrong += compare("Open Babel", index, atoms, got, OPEN_BABEL_DIGITS)
    return wrong


def main():
    path, expected = sys.argv[1], int(sys.argv[2])
    blocks = blocks_of(open(path).read())
    wrong = [] if len(blocks) == expected else ["%d blocks in the file, not %d" % (len(blocks), expected)]
    wrong += with_rdkit(blocks) + with_open_babel(path, blocks)
    for line in wrong[:20]:
        print(line)
    if not wrong:
        print("RDKit and Open Babel read all %d blocks" % len(blocks))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
