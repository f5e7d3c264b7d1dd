#!/usr/bin/python3
"""Builds the built-in molecule table from tools/geometry/molecule_entries.py
and writes molecules/molecule_table.cpp (names, letters and positions) and
tests/molecules/molecule_bonds.cpp (each entry's bonds, for the tests).

Run from the source root with Debian's Python (it has RDKit):
    /usr/bin/python3 tools/geometry/make_molecule_table.py

Each molecule is built by its recipe (conformers embedded with ETKDG and
optimised with MMFF, or the hyaluronan helix, or given outright), turned so
that its extents lie on the axes the ranges give it, and brought to the
exact ranges by MMFF inside the box, the given atoms held where they are.
Every candidate that passes the soundness checks competes on its MMFF
energy; the winner must show its reference's stereocentres. Everything is
seeded and BLAS runs single-threaded, so a run reproduces the committed
files byte for byte with the library versions in PINNED (Debian 12's
python3-rdkit, python3-numpy and python3-scipy), which the files' headers
name too. Other versions embed, minimise and round differently: the run
then says so and writes the versions it had, and
tools/geometry/reproduce_table.py (a test) fails naming both.

--help lists the options: --out DIR writes the two files elsewhere, --jobs N
bounds the processes (the output is the same) and --entry K builds and
checks one entry alone, writing nothing.
"""

import os

# Threaded BLAS sums in an order that depends on the machine.
for variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[variable] = "1"

import argparse  # noqa: E402
import itertools  # noqa: E402
import sys  # noqa: E402
import time  # noqa: E402
from multiprocessing import Pool  # noqa: E402

import numpy as np  # noqa: E402
import rdkit  # noqa: E402
import scipy  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import rdMolTransforms  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import box_fit  # noqa: E402
import chemistry  # noqa: E402
import conformers  # noqa: E402
import geometry_checks  # noqa: E402
import hyaluronan  # noqa: E402
import stereo  # noqa: E402
from atom_order import order_atoms  # noqa: E402
from molecule_entries import ENTRIES, Conformers, Given, Helix  # noqa: E402

RDLogger.DisableLog("rdApp.*")

COMMAND = "/usr/bin/python3 tools/geometry/make_molecule_table.py"
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "molecules", "molecule_table.cpp")
BONDS = os.path.join(ROOT, "tests", "molecules", "molecule_bonds.cpp")
DECIMALS = 6
PINNED = (("RDKit", "2022.09.3"), ("numpy", "1.24.2"), ("scipy", "1.10.1"))


def versions():
    """The versions of the libraries the output depends on, as in PINNED."""
    return (("RDKit", rdkit.__version__), ("numpy", np.__version__), ("scipy", scipy.__version__))


def versions_text(pairs):
    return ", ".join("%s %s" % pair for pair in pairs)


VERSIONS_LINE = "// Reproduced byte for byte by this command with: "


def ranges_of(entry):
    return (np.array([float(low) for low, _ in entry.ranges]), np.array([float(high) for _, high in entry.ranges]))


def given_of(entry):
    return np.array([[float(v) for v in atom] for atom in entry.given])


class Candidate:
    """A geometry of an entry's molecule, in the molecule's own atom order;
    rings are (atoms, form) in that order too."""

    def __init__(self, mol, xyz, letters, pinned, note, energy=None, rings=()):
        self.mol, self.xyz, self.letters, self.pinned = mol, xyz, letters, pinned
        self.note, self.energy, self.rings = note, energy, rings
        self.bonds = chemistry.bond_orders(mol)

    def wrong_rings(self):
        return [ring for ring, form in self.rings if not ring_has_form(self.xyz, ring, form)]

    def sound(self):
        return (chemistry.sound(self.letters, self.xyz, self.bonds, self.pinned.values(),
                                chemistry.alkoxide_oxygens(self.mol)) and not self.wrong_rings())

    def score(self):
        # Energies equal to a hundredth of a kcal/mol tie, and the first of
        # them wins: mirror images and other twins must not be told apart by
        # rounding noise.
        return (not self.sound(), round(self.energy or 0.0, 2))


def ring_has_form(xyz, ring, form):
    """form "4C1": theta near 0 with the ring in the order O5, C1 ... C5;
    "chair": either chair."""
    _, theta = geometry_checks.cremer_pople(xyz, ring)
    if form == "4C1":
        return theta <= geometry_checks.CHAIR_THETA
    return geometry_checks.is_chair(theta)


def build_given(entry):
    recipe = entry.recipe
    mol = Chem.AddHs(Chem.MolFromSmiles(recipe.smiles))
    letters = [a.GetSymbol() for a in mol.GetAtoms()]
    given = given_of(entry)
    bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()]
    order, _, _ = order_atoms(letters, bonds, entry.letters)
    xyz = np.zeros((len(letters), 3))
    xyz[order] = given
    return Candidate(mol, xyz, letters, {p: a for p, a in enumerate(order)}, recipe.note)


def build_helix(entry):
    lows, highs = ranges_of(entry)
    mol, before, note = hyaluronan.build(list(zip(lows, highs)))
    letters = [hyaluronan.letter_of(a) for a in mol.GetAtoms()]
    xyz, energy = hyaluronan.relax(mol, box_fit.scale_to_ranges(before, lows, highs), lows, highs)
    return Candidate(mol, xyz, letters, {}, note, energy, hyaluronan.rings_4c1(mol))


def kink_patterns(torsions, recipe):
    """Which allylic torsions turn syn: none, or every choice of them."""
    allylic = [quad for quad, is_allylic in torsions if is_allylic and recipe.kinks]
    return [()] + [tuple(q for q, on in zip(allylic, bits) if on)
                   for bits in itertools.product((0, 1), repeat=len(allylic)) if any(bits)]


def pairs_apart(mol, atoms, heavy_limit, other_limit):
    """The pairs of atoms three or more bonds apart, as two index arrays into
    atoms, and how close each pair may come."""
    apart = Chem.GetDistanceMatrix(mol)
    heavy = np.array([mol.GetAtomWithIdx(int(i)).GetAtomicNum() > 1 for i in atoms])
    first, second = np.triu_indices(len(atoms), 1)
    keep = apart[atoms[first], atoms[second]] >= 3
    first, second = first[keep], second[keep]
    return first, second, np.where(heavy[first] & heavy[second], heavy_limit, other_limit)


def fill_score(mol, lows, highs, atoms):
    """How badly a placement of the atoms fits: the pairs three or more bonds
    apart that are pressed together, then how far atoms stick out of the box
    and the extremes miss its faces."""
    atoms = np.array(atoms)
    first, second, limit = pairs_apart(mol, atoms, 2.6, 1.8)

    def score(p):
        q = p[atoms]
        gaps = np.linalg.norm(q[first] - q[second], axis=1)
        outside = np.sum(np.maximum(lows - q, 0.0) ** 2 + np.maximum(q - highs, 0.0) ** 2)
        faces = np.sum((q.min(axis=0) - lows) ** 2 + (q.max(axis=0) - highs) ** 2)
        return int(np.sum(gaps < limit)), round(float(outside + faces), 6)

    return score


def set_positions(mol, cid, xyz):
    conf = mol.GetConformer(cid)
    for i, p in enumerate(xyz):
        conf.SetAtomPosition(i, p.tolist())


def starts_by_shapes(mol, recipe, variant, batch, torsions, lows, highs):
    """Conformers drawn into one of the recipe's shapes, turned so that their
    extents fit the ranges best and scaled onto them, best first."""
    patterns = kink_patterns(torsions, recipe)
    pulls = list(zip(recipe.pulled, recipe.shapes[variant]))
    bonds = np.array([(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()])
    rough = []
    seed = conformers.SEED + variant + 1000 * batch
    for n, cid in enumerate(conformers.embed(mol, recipe.conformers * len(patterns), seed)):
        conformers.optimise(mol, cid, torsions, kinks=patterns[n % len(patterns)], pulls=pulls)
        xyz = conformers.coordinates(mol, cid)
        if conformers.roughly_sound(mol, xyz):
            rough.append((round(box_fit.principal_misfit(xyz, highs - lows), 6), cid, xyz))
    rough.sort(key=lambda r: (r[0], r[1]))
    starts = []
    for _, cid, xyz in rough[:recipe.refined]:
        _, turned = box_fit.fit_rotation(xyz, highs - lows, bonds)
        starts.append((cid, box_fit.scale_to_ranges(turned, lows, highs)))
    return starts


ALLYLIC_ANGLES = (0.0, 60.0, 120.0, 180.0, 240.0, 300.0)
STAGGERED = (60.0, 180.0, 300.0)


def grid_torsions(mol, torsions):
    """The torsions searched on a grid around each C=C: the allylic ones at
    every sixty degrees, the next ones out staggered."""
    allylic = [quad for quad, is_allylic in torsions if is_allylic]
    near = {atom for quad in allylic for atom in quad[1:3]}
    out = []
    for quad, is_allylic in torsions:
        if is_allylic:
            out.append((quad, ALLYLIC_ANGLES))
        elif near & set(quad[1:3]):
            out.append((quad, STAGGERED))
    return out


def starts_by_grid(mol, recipe, variant, batch, torsions, lows, highs):
    """Every combination of the grid torsions laid onto one all-anti
    conformer; those whose extents fit the ranges best, shared out among the
    jobs, are minimised with their torsions held and turned and scaled onto
    the ranges."""
    cid = conformers.embed(mol, 1, conformers.SEED)[0]
    conformers.optimise(mol, cid, torsions)
    base = conformers.coordinates(mol, cid)
    grid = grid_torsions(mol, torsions)
    moved = [sorted(conformers.moved_side(mol, quad) - {quad[2]}) for quad, _ in grid]
    # Turning torsions keeps the bonds, so only pairs more than two bonds
    # apart can come too close.
    first, second = np.nonzero(np.triu(Chem.GetDistanceMatrix(mol) > 2))

    def misfit(xyz):
        if np.min(np.linalg.norm(xyz[first] - xyz[second], axis=1)) < conformers.CLOSEST_AFTER_PULL:
            return np.inf
        return round(box_fit.principal_misfit(xyz, highs - lows), 6)

    searched = [(quad, side, angles) for (quad, angles), side in zip(grid, moved)]
    laid = [(score, n, angles) for n, (score, angles) in
            enumerate(conformers.search_torsions(base, searched, misfit, keep=False)) if score < np.inf]
    laid.sort()
    jobs = recipe.batches * len(recipe.shapes)
    mine = laid[:recipe.refined][variant * recipe.batches + batch::jobs]
    bonds = np.array([(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()])
    starts = []
    for _, _, angles in mine:
        set_positions(mol, cid, base)
        conf = mol.GetConformer(cid)
        for (quad, _), angle in zip(grid, angles):
            rdMolTransforms.SetDihedralDeg(conf, *quad, angle)
        conformers.optimise(mol, cid, torsions, as_they_are=True)
        _, turned = box_fit.fit_rotation(conformers.coordinates(mol, cid), highs - lows, bonds)
        starts.append((cid, box_fit.scale_to_ranges(turned, lows, highs)))
    return starts


def misfit_cost(mol, lows, highs, atoms):
    """A smooth form of fill_score for the torsion fit, which keeps pairs a
    little further apart, as MMFF draws them together afterwards."""
    atoms = np.array(atoms)
    first, second, limit = pairs_apart(mol, atoms, 3.2, 2.4)

    def cost(p):
        q = p[atoms]
        gaps = np.linalg.norm(q[first] - q[second], axis=1)
        outside = np.sum(np.maximum(lows - q, 0.0) ** 2 + np.maximum(q - highs, 0.0) ** 2)
        faces = np.sum((q.min(axis=0) - lows) ** 2 + (q.max(axis=0) - highs) ** 2)
        return float(outside + faces + 10.0 * np.sum(np.maximum(limit - gaps, 0.0) ** 2))

    return cost


def starts_around_fixed(mol, recipe, entry, torsions, lows, highs, rank):
    """Conformers laid onto the given atoms, their free torsions searched on
    a staggered grid for the placements that fill the box best; the one at
    rank is then fitted, together with the first torsions of each chain, and
    each separate piece laid beside the atom it is restrained to."""
    fixed = list(recipe.fixed_atoms)
    given = given_of(entry)[:len(fixed)]
    main = conformers.pieces(mol)[0]
    fills_main = fill_score(mol, lows, highs, main)
    free = conformers.free_torsions(mol, fixed, torsions)
    found = []
    for cid in conformers.embed(mol, recipe.conformers, conformers.SEED):
        xyz = conformers.coordinates(mol, cid)
        r, t = box_fit.kabsch(xyz[fixed], given)
        xyz = xyz @ r.T + t
        xyz[fixed] = given
        set_positions(mol, cid, xyz)
        conformers.settle(mol, cid, fixed)
        conf = mol.GetConformer(cid)
        for quad, _ in torsions:
            rdMolTransforms.SetDihedralDeg(conf, *quad, 180.0)
        for score, xyz in conformers.search_torsions(conformers.coordinates(mol, cid), free, fills_main)[:recipe.fits]:
            found.append((score, cid, xyz))
    found.sort(key=lambda f: (f[0], f[1]))
    _, cid, xyz = found[rank]
    fitted = [t for t in free if len(t[2]) > 1] + conformers.leading(mol, torsions, 2)
    xyz = conformers.fit_torsions(xyz, fitted, misfit_cost(mol, lows, highs, main))
    fills_all = fill_score(mol, lows, highs, range(mol.GetNumAtoms()))
    for i, j, low, high in recipe.restraints:
        if j not in main:
            xyz = min(conformers.placements(mol, xyz, i, j, (low + high) / 2), key=fills_all)
    set_positions(mol, cid, xyz)
    held = torsions + [(quad, False) for quad, _, _ in free]
    conformers.optimise(mol, cid, held, fixed=fixed, restraints=recipe.restraints, as_they_are=True)
    return [(cid, conformers.coordinates(mol, cid))]


def build_conformers(entry, variant, batch):
    """The best candidate of one variant (a shape, or with fixed atoms a rank
    of placement) and batch of conformers of an entry."""
    recipe = entry.recipe
    mol = Chem.AddHs(Chem.MolFromSmiles(recipe.smiles))
    letters = [a.GetSymbol() for a in mol.GetAtoms()]
    lows, highs = ranges_of(entry)
    fixed = list(recipe.fixed_atoms)
    torsions = conformers.chain_torsions(mol, fixed[0] if fixed else 0, fixed) if recipe.anti else []
    if fixed:
        starts = starts_around_fixed(mol, recipe, entry, torsions, lows, highs, variant)
    elif recipe.grid:
        starts = starts_by_grid(mol, recipe, variant, batch, torsions, lows, highs)
    else:
        starts = starts_by_shapes(mol, recipe, variant, batch, torsions, lows, highs)
    best = None
    for cid, xyz in starts:
        fitted, energy = box_fit.relax_in_box(mol, cid, xyz, lows, highs, fixed)
        candidate = Candidate(mol, fitted, letters, {p: a for p, a in enumerate(fixed)}, recipe.note, energy,
                              recipe.rings)
        if best is None or candidate.score() < best.score():
            best = candidate
    return best


def build_job(job):
    """The job's candidate and how long it took."""
    index, variant, batch = job
    entry = ENTRIES[index]
    started = time.monotonic()
    if isinstance(entry.recipe, Helix):
        candidate = build_helix(entry)
    elif isinstance(entry.recipe, Given):
        candidate = build_given(entry)
    else:
        candidate = build_conformers(entry, variant, batch)
    return candidate, time.monotonic() - started


def jobs_of(index):
    """(entry, variant, batch) for each job of an entry."""
    recipe = ENTRIES[index].recipe
    if not isinstance(recipe, Conformers):
        return [(index, 0, 0)]
    variants = recipe.fits if recipe.fixed_atoms else len(recipe.shapes)
    return [(index, variant, batch) for variant in range(variants) for batch in range(recipe.batches)]


def pin_to_ranges(xyz, entry):
    """Rounds for a readable file, then makes the extremes the table's own
    doubles and the given atoms exactly the given ones."""
    lows, highs = ranges_of(entry)
    out = np.clip(np.round(xyz, DECIMALS), lows, highs)
    for k in range(3):
        out[int(np.argmin(xyz[:, k])), k] = lows[k]
        out[int(np.argmax(xyz[:, k])), k] = highs[k]
    return out


def finish(entry, candidate):
    """The candidate in the order of the entry's letters, pinned to the
    ranges, with its bonds in table indices."""
    mol_bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in candidate.mol.GetBonds()]
    order, _, _ = order_atoms(candidate.letters, mol_bonds, entry.letters, candidate.pinned)
    assert "".join(candidate.letters[i] for i in order) == entry.letters
    xyz = pin_to_ranges(candidate.xyz[order], entry)
    if entry.given:
        xyz[:len(entry.given)] = given_of(entry)
    position = {atom: p for p, atom in enumerate(order)}
    bonds = sorted((min(position[i], position[j]), max(position[i], position[j]), o) for i, j, o in candidate.bonds)
    return xyz, bonds, sorted(position[i] for i in chemistry.alkoxide_oxygens(candidate.mol))


def check(index, entry, xyz, bonds, anions, candidate):
    """Fails unless the entry is sound, spans its ranges exactly, keeps its
    recipe's double-bond geometry and ring forms and shows its reference's
    stereocentres; returns a line for the log."""
    lows, highs = ranges_of(entry)
    assert np.array_equal(xyz.min(axis=0), lows) and np.array_equal(xyz.max(axis=0), highs), entry.name
    letters = entry.letters
    read = set(chemistry.read_bonds(letters, xyz))
    assert read == {(i, j) for i, j, _ in bonds}, "%s: the coordinates show other bonds" % entry.name
    given = range(len(entry.given))
    (bond, pair), (angle, at), (closest, apart), (hh, _, _), _ = chemistry.report(letters, xyz, bonds, given, anions)
    reference = getattr(entry.recipe, "reference", None)
    wrong = stereo.mismatches(reference, letters, xyz) if reference else []
    worst = "%s%d-%s%d" % (letters[pair[0]], pair[0], letters[pair[1]], pair[1]) if pair else "all given"
    line = ("%2d %-39s largest bond deviation by environment %+.3f A (%s), smallest heavy angle "
            "%.1f deg, closest heavy pair three or more bonds apart %s, closest such H pair %s" % (
                index, entry.name, bond, worst, angle,
                "%.2f A" % closest if apart else "none", "%.2f A" % hh if hh < np.inf else "none"))
    assert chemistry.sound(letters, xyz, bonds, given, anions), line
    assert not candidate.wrong_rings(), "%s: rings %s lost their form" % (entry.name, candidate.wrong_rings())
    assert not wrong_double_bonds(candidate), "%s: double bonds %s" % (entry.name, wrong_double_bonds(candidate))
    assert not wrong, "%s: stereocentres %s differ from %s" % (entry.name, wrong, reference.name)
    return line


def wrong_double_bonds(candidate):
    """The double bonds whose geometry is not the one the recipe's SMILES
    gives them."""
    wrong = []
    for bond in candidate.mol.GetBonds():
        stereo_of = bond.GetStereo()
        if stereo_of not in (Chem.BondStereo.STEREOE, Chem.BondStereo.STEREOZ):
            continue
        a, d = bond.GetStereoAtoms()
        quad = (a, bond.GetBeginAtomIdx(), bond.GetEndAtomIdx(), d)
        # The stereo atoms are on the same side for Z (STEREOCIS/Z alike).
        cis = abs(geometry_checks.dihedral(candidate.xyz, *quad)) < 90.0
        if cis != (stereo_of == Chem.BondStereo.STEREOZ):
            wrong.append(quad)
    return wrong


def number(value):
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return "0" if text == "-0" else text


def header(what):
    return ["// Generated from tools/geometry/molecule_entries.py; do not edit. Regenerate",
            "// from the source root with: %s" % COMMAND,
            VERSIONS_LINE + versions_text(versions())] + ["// " + line for line in what]


def letters_at(entry):
    return "kLettersAt" + entry.array[1:-len("Atoms")]


def write_table(results):
    lines = header(["The built-in molecules: names, letters and positions in Angstrom, each",
                    "array in the order of its entry's letters."])
    lines += ['#include "molecules/molecule_table.h"', "", "#include <cstdint>", "#include <iterator>", "",
              "namespace {", "",
              "// All letters back to back: each entry's letters are directly followed by the",
              "// next entry's, so no reader can rely on a terminator after them.",
              "constexpr char kLetters[] ="]
    for k, (entry, _, _) in enumerate(results):
        lines.append('    "%s"%s' % (entry.letters, ";" if k == len(results) - 1 else ""))
    lines.append("")
    for entry, xyz, note in results:
        lines.append("// %s" % note)
        lines.append("const AtomPosition %s[] = {" % entry.array)
        for i, (letter, p) in enumerate(zip(entry.letters, xyz)):
            lines.append("    {%s, %s, %s},  // %d %s" % (number(p[0]), number(p[1]), number(p[2]), i, letter))
        lines.append("};")
        lines.append("")
    # Each entry's atom count is its array's length, and its letters start
    # where the previous entry's end.
    lines += ["// Each entry's letters start where the previous entry's end."]
    previous = None
    for entry, _, _ in results:
        if previous is None:
            lines.append("constexpr std::size_t %s = 0;" % letters_at(entry))
        else:
            lines.append("constexpr std::size_t %s = %s + std::size(%s);" % (letters_at(entry), letters_at(previous),
                                                                          previous.array))
        previous = entry
    lines += ["static_assert(%s + std::size(%s) == sizeof kLetters - 1," % (letters_at(previous), previous.array),
              '              "the letters are exactly those of the fourteen entries");', ""]
    lines += ["}  // namespace", "", "const Molecule MoleculeTable[kMoleculeCount] = {"]
    for entry, _, _ in results:
        lines.append('    constructMolecule("%s", int32_t(std::size(%s)), %s, kLetters + %s),'
                     % (entry.name, entry.array, entry.array, letters_at(entry)))
    lines += ["};", ""]
    return "\n".join(lines)


def write_bonds(results):
    lines = header(["Each built-in entry's bonds in table indices, with their order: '-' single,",
                    "'=' double, ':' shared by resonance."])
    lines += ['#include "tests/molecules/molecule_bonds.h"', "", "namespace {", ""]
    for index, (entry, bonds) in enumerate(results):
        lines.append("// %s" % entry.name)
        lines.append("constexpr EntryBond kBonds%d[] = {" % index)
        row = []
        for i, j, order in bonds:
            row.append("{%d, %d, '%s'}," % (i, j, order))
            if len(row) == 7:
                lines.append("    " + " ".join(row))
                row = []
        if row:
            lines.append("    " + " ".join(row))
        lines.append("};")
        lines.append("")
    lines += ["}  // namespace", "", "const EntryBonds kEntryBonds[] = {"]
    for index, _ in enumerate(results):
        lines.append("    {kBonds%d, sizeof kBonds%d / sizeof kBonds%d[0]}," % (index, index, index))
    lines += ["};", ""]
    return "\n".join(lines)


def finish_entry(item):
    index, candidate = item
    return finish(ENTRIES[index], candidate)


def positive(text):
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError("the number of processes is a whole number from 1: %r" % text)
    return int(text)


def entry_index(text):
    if not text.isdigit() or int(text) >= len(ENTRIES):
        raise argparse.ArgumentTypeError("the entries are 0 to %d: %r" % (len(ENTRIES) - 1, text))
    return int(text)


def parse_arguments(argv):
    """The command line; a usage error exits with status 2 before anything
    is built or written."""
    parser = argparse.ArgumentParser(
        prog="make_molecule_table.py", description=" ".join(__doc__.split("\n\n")[0].split()),
        epilog="The entries: " + "; ".join("%d %s" % (k, e.name) for k, e in enumerate(ENTRIES)) + ".")
    parser.add_argument("--out", metavar="DIR", help="write the two files into DIR instead of the source tree")
    parser.add_argument("--jobs", metavar="N", type=positive, default=os.cpu_count() or 1,
                        help="run N processes instead of one per core; the output is the same")
    parser.add_argument("--entry", metavar="K", type=entry_index, action="append", default=[],
                        help="build and check entry K alone (repeatable) and write nothing: for working on one "
                             "recipe")
    arguments = parser.parse_args(argv)
    if arguments.out is not None and not os.path.isdir(arguments.out):
        parser.error("--out: %r is not a folder" % arguments.out)
    return arguments


def main():
    arguments = parse_arguments(sys.argv[1:])
    out, processes = arguments.out, arguments.jobs
    # The pool's processes are the parallelism: each embeds on one thread.
    conformers.THREADS = hyaluronan.THREADS = 1
    only = sorted(set(arguments.entry))
    if versions() != PINNED:
        print("warning: the committed files are reproduced by %s; this Python has %s, so the output will differ"
              % (versions_text(PINNED), versions_text(versions())), file=sys.stderr)
    indices = only or list(range(len(ENTRIES)))
    jobs = [job for index in indices for job in jobs_of(index)]
    # The helix and the big conformer searches first, so that the pool
    # finishes together.
    jobs.sort(key=lambda job: (not isinstance(ENTRIES[job[0]].recipe, Helix), -len(ENTRIES[job[0]].letters), job))
    with Pool(min(len(jobs), processes)) as pool:
        built = pool.map(build_job, jobs, chunksize=1)
        best = {}
        for job, (candidate, seconds) in zip(jobs, built):
            print("entry %d, variant %d, batch %d: %.0f s%s" % (job + (seconds, "" if candidate else ", nothing")),
                  flush=True)
            if candidate is not None and (job[0] not in best or candidate.score() < best[job[0]].score()):
                best[job[0]] = candidate
        finished = dict(zip(sorted(best), pool.map(finish_entry, sorted(best.items()), chunksize=1)))
    table, bonds = [], []
    for index in indices:
        entry, (xyz, entry_bonds, anions) = ENTRIES[index], finished[index]
        line = check(index, entry, xyz, entry_bonds, anions, best[index])
        if best[index].energy is not None:
            line += ", MMFF %.1f kcal/mol" % best[index].energy
        print(line, flush=True)
        table.append((entry, xyz, best[index].note))
        bonds.append((entry, entry_bonds))
    if only:
        return
    with open(os.path.join(out, os.path.basename(TABLE)) if out else TABLE, "w") as written:
        written.write(write_table(table))
    with open(os.path.join(out, os.path.basename(BONDS)) if out else BONDS, "w") as written:
        written.write(write_bonds(bonds))


if __name__ == "__main__":
    main()
