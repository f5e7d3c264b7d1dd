#!/usr/bin/python3
"""Prints the stereocentre rows of tests/molecules/molecule_stereo_test.cpp:
for every entry whose recipe names a published isomeric structure, each of
that structure's stereocentres laid onto the table's atoms, with the sign of
the signed volume the published structure gives it.

Reads the table as the program has it, from the XYZ export:
    build/tools/xyz/kelvarin-xyz | /usr/bin/python3 tools/geometry/stereo_references.py

The signs come from a conformer of the published SMILES alone; the table
supplies only which of its atoms each reference atom is (by its bonds).
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stereo  # noqa: E402
from molecule_entries import ENTRIES  # noqa: E402


def read_xyz(stream):
    lines = stream.read().splitlines()
    at = 0
    entries = []
    while at < len(lines):
        count = int(lines[at])
        rows = [line.split() for line in lines[at + 2:at + 2 + count]]
        entries.append(("".join(r[0] for r in rows), np.array([[float(v) for v in r[1:]] for r in rows])))
        at += 2 + count
    return entries


def main():
    table = read_xyz(sys.stdin)
    assert len(table) == len(ENTRIES)
    for index, (entry, (letters, xyz)) in enumerate(zip(ENTRIES, table)):
        reference = getattr(entry.recipe, "reference", None)
        if reference is None:
            continue
        assert letters == entry.letters, entry.name
        print("    // %s: %s" % (entry.name, reference.smiles))
        for centre, around, sign, label in stereo.expected_centres(reference, letters, xyz):
            row = (index, centre) + around + (sign, reference.name, label)
            print('    {%d, %d, {%d, %d, %d}, %+d, "%s, %s"},' % row)


if __name__ == "__main__":
    main()
