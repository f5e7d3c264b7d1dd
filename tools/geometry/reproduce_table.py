#!/usr/bin/python3
"""Fails unless the geometry generator, run now, writes the committed
molecules/molecule_table.cpp and tests/molecules/molecule_bonds.cpp byte for
byte. The library versions are compared first: with others than the ones
the committed files name, the output differs, and this says which.

    /usr/bin/python3 tools/geometry/reproduce_table.py WORK_DIR
    /usr/bin/python3 tools/geometry/reproduce_table.py --versions-only

The second form only compares the versions: it takes a second, where the
whole generator takes many minutes of every core.
"""

import difflib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
COMMITTED = (os.path.join(ROOT, "molecules", "molecule_table.cpp"),
             os.path.join(ROOT, "tests", "molecules", "molecule_bonds.cpp"))


def committed_versions(path):
    import make_molecule_table as generator
    for line in open(path):
        if line.startswith(generator.VERSIONS_LINE):
            return line[len(generator.VERSIONS_LINE):].strip()
    return None


def main():
    versions_only = sys.argv[1:] == ["--versions-only"]
    work = None if versions_only else sys.argv[1]
    sys.path.insert(0, HERE)
    try:
        import make_molecule_table as generator
    except ImportError as error:
        print("the generator needs RDKit, numpy and scipy (./scripts/install-deps.sh --generators): %s" % error)
        return 1
    wanted = generator.versions_text(generator.PINNED)
    found = generator.versions_text(generator.versions())
    for path in COMMITTED:
        named = committed_versions(path)
        if named != wanted:
            print("%s names %s as the versions that reproduce it; the generator pins %s"
                  % (os.path.relpath(path, ROOT), named, wanted))
            return 1
    if found != wanted:
        print("the committed molecule table is reproduced byte for byte only with %s; %s has %s"
              % (wanted, sys.executable, found))
        return 1
    if versions_only:
        print("the committed molecule table names %s, the versions %s has" % (wanted, sys.executable))
        return 0
    os.makedirs(work, exist_ok=True)
    run = subprocess.run([sys.executable, os.path.join(HERE, "make_molecule_table.py"), "--out", work], cwd=ROOT)
    if run.returncode != 0:
        print("the generator failed (exit status %d)" % run.returncode)
        return 1
    differ = 0
    for path in COMMITTED:
        written = os.path.join(work, os.path.basename(path))
        old, new = open(path, "rb").read(), open(written, "rb").read()
        if old != new:
            differ += 1
            print("%s is not what the generator writes now (%s):" % (os.path.relpath(path, ROOT), written))
            lines = difflib.unified_diff(old.decode().splitlines(), new.decode().splitlines(), "committed", "now",
                                         n=0, lineterm="")
            for k, line in enumerate(lines):
                if k == 40:
                    print("...")
                    break
                print(line)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
