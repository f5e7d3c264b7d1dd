"""The fourteen built-in molecules: everything the table generator knows
about each, one record per entry, in the table's order.

An entry's name, letters, ranges (smallest and largest x, y and z) and
given atoms are the table's own and are written exactly as the table gives
them; its recipe says how its geometry is built. A recipe's SMILES is written
roughly in the order of the entry's letters (the atom order search breaks
ties by SMILES index), and its stereocentres are checked against the
published isomeric structure named in its reference.
"""

from dataclasses import dataclass, field
from typing import Optional, Tuple


@dataclass(frozen=True)
class Reference:
    """A published isomeric structure, the CIP descriptors of its name and,
    for each descriptor, the SMILES atom it names; heavy_only matches it into
    the entry as a substructure, hydrogens and charges aside."""
    name: str
    smiles: str
    descriptors: str
    locants: Tuple[int, ...]
    heavy_only: bool = False


@dataclass(frozen=True)
class Given:
    """Every atom is given; smiles only says how they are bonded."""
    smiles: str
    note: str


@dataclass(frozen=True)
class Conformers:
    """ETKDG conformers optimised with MMFF, open chains held all-trans.

    conformers: how many each job embeds; batches: how many jobs do so, each
    with a seed of its own. shapes: each is one set of points that the atoms
    of pulled are drawn to before the final minimisation, which sets the
    overall shape of the long flexible molecules; every shape is tried.
    kinks: the bonds next to a C=C may turn syn. fixed_atoms: the SMILES
    atoms that stand at the entry's given positions, in the order of those
    positions; the rest is then placed by a search of its free torsions
    instead of shapes, and the fits best placements are each fitted and
    tried. restraints: (atom, atom, low, high) distances kept while the
    molecule takes its shape; a separate piece is first laid beside the atom
    it is restrained to. refined: how many conformers of each job, those
    whose extents fit the ranges best, are fitted into the box (None: all).
    grid: instead of shapes, the torsions next to each C=C are searched on a
    grid (see starts_by_grid), the refined best of all jobs fitted. rings:
    (SMILES atoms, form) that the fitted geometry must keep, form "4C1" (a
    pyranose given as O5, C1 ... C5) or "chair". anti False leaves the open
    chains as ETKDG and MMFF turn them.
    """
    smiles: str
    note: str
    conformers: int
    reference: Optional[Reference] = None
    pulled: Tuple[int, ...] = ()
    shapes: Tuple[tuple, ...] = ((),)
    restraints: Tuple[tuple, ...] = ()
    kinks: bool = False
    fixed_atoms: Tuple[int, ...] = ()
    fits: int = 1
    batches: int = 1
    refined: Optional[int] = 3
    grid: bool = False
    rings: Tuple[tuple, ...] = ()
    anti: bool = True


@dataclass(frozen=True)
class Helix:
    """Built by tools/geometry/hyaluronan.py; scaled to the ranges."""
    note: str = "sodium hyaluronate helix"


@dataclass(frozen=True)
class Entry:
    name: str
    array: str
    letters: str
    ranges: Tuple[Tuple[str, str], Tuple[str, str], Tuple[str, str]]
    recipe: object
    given: Tuple[Tuple[str, str, str], ...] = field(default=())


LAUROYL = "C(=O)CCCCCCCCCCC"
PENTAENOYL = "C(=O)/C=C/C=C/C=C/C=C/C=C/CCCCC"
STEAROYL = "C(=O)CCCCCCCCCCCCCCCCC"

ENTRIES = (
    Entry("Phosphatidyl Ethanolamine Phospholipid", "kPhosphatidylEthanolamineAtoms",
          "PNOOOOCCCCCOOCCCCCCCCCCCCOOCCCCCCCCCCCCCCOOHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-11.28", "14.766"), ("-3.561", "4.608"), ("-3.816", "4.069")),
          Conformers(
              "P(=O)([O-])(OCC[NH3+])OC[C@@H](CO%s)O%s.CC(=O)[O-]" % (LAUROYL, LAUROYL),
              "1,2-dilauroyl-sn-glycero-3-phosphoethanolamine (zwitterion) with an acetate ion "
              "hydrogen-bonded to its ammonium group; acyl chains all-trans",
              conformers=6,
              reference=Reference("1,2-dilauroyl-sn-glycero-3-phosphoethanolamine",
                                  "CCCCCCCCCCCC(=O)OC[C@H](COP(=O)(O)OCCN)OC(=O)CCCCCCCCCCC", "2R", (15,),
                                  heavy_only=True),
              # The acetate's charged oxygen on the ammonium nitrogen.
              restraints=((6, 42, 2.6, 2.9),),
              # P, N, the glycerol-side ester O, the ethanolamine-side ester O
              # and the two free phosphate oxygens.
              fixed_atoms=(0, 6, 7, 3, 1, 2), fits=8),
          given=(("-6.213", "-0.508", "-2.066"), ("-7.445", "3.585", "-0.929"), ("-4.781", "-1.045", "-1.532"),
                 ("-6.467", "0.76", "-1.074"), ("-7.286", "-1.426", "-1.656"), ("-6.069", "-0.181", "-3.447"))),
    Entry("Phosphatidyl Choline Phospholipid", "kPhosphatidylCholineAtoms",
          "PNOOOOCCCCCOOCCCCCCCCCCCCOOCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
          "CHHCHHCHHCHHCHHCHHHCHHCHHHCHHHCHHHCHHH",
          (("-12.283", "16.989"), ("-3.752", "5.153"), ("-3.382", "3.432")),
          Conformers(
              "C[N+](C)(C)CCOP(=O)(O)OC[C@@H](CO%s)O%s" % (PENTAENOYL, PENTAENOYL),
              "1,2-bis[(2E,4E,6E,8E,10E)-hexadeca-2,4,6,8,10-pentaenoyl]-sn-glycero-3-phosphocholine "
              "with its phosphate protonated (cation); chains all-trans",
              conformers=6, batches=4,
              reference=Reference("1,2-dipalmitoyl-sn-glycero-3-phosphocholine (PubChem CID 452110)",
                                  "CCCCCCCCCCCCCCCC(=O)OC[C@H](COP(=O)([O-])OCC[N+](C)(C)C)OC(=O)CCCCCCCCCCCCCCC",
                                  "2R", (19,), heavy_only=True),
              pulled=(31, 49),
              shapes=(((15.5, -1.0, 0.0), (15.5, 3.5, 0.0)),))),
    Entry("Urea", "kUreaAtoms", "NCONHHHH",
          (("-1.934", "1.962"), ("-1.248", "1.018"), ("-1.188", "0.969")),
          Given("NC(=O)N", "urea"),
          given=(("0.982", "-0.545", "-0.519"), ("0.059", "0.148", "0.141"), ("0.403", "1.018", "0.969"),
                 ("-1.232", "-0.085", "-0.081"), ("1.962", "-0.368", "-0.35"), ("0.704", "-1.248", "-1.188"),
                 ("-1.934", "0.441", "0.42"), ("-1.51", "-0.788", "-0.75"))),
    Entry("Water", "kWaterAtoms", "OHH",
          (("-0.816522", "0.816522"), ("0", "0.577415"), ("0", "0")),
          Given("O", "water"),
          given=(("0", "0", "0"), ("0.816522", "0.577415", "0"), ("-0.816522", "0.577415", "0"))),
    Entry("Hyaluronic Acid", "kHyaluronicAcidAtoms",
          "CCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXCCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHX"
          "CCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXCCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXYYYY",
          (("-5.638", "5.638"), ("-5.638", "5.638"), ("-17.5175", "17.5175")),
          Helix()),
    Entry("Sucrose", "kSucroseAtoms", "CHOCHCHCHCHOHCHHOHOHOOHCHCHCOCHOHOHCHHOHCHHOH",
          (("-3.774", "3.774"), ("-3.9325", "3.9325"), ("-4.06", "4.06")),
          Conformers(
              "C([C@@H]1[C@H]([C@@H]([C@H]([C@H](O1)O[C@]2([C@H]([C@@H]([C@H](O2)CO)O)O)CO)O)O)O)O",
              "sucrose, alpha-D-glucopyranosyl-(1->2)-beta-D-fructofuranoside, the glucose ring 4C1",
              conformers=15, batches=4, refined=None,
              # The glucose ring as O5, C1 ... C5.
              rings=(((6, 5, 4, 3, 2, 1), "4C1"),),
              reference=Reference("sucrose (PubChem CID 5988)",
                                  "C([C@@H]1[C@H]([C@@H]([C@H]([C@H](O1)O[C@]2([C@H]([C@@H]([C@H](O2)CO)O)O)CO)O)O)O)O",
                                  "2R,3R,4S,5S,6R,2'S,3'S,4'S,5'R", (5, 4, 3, 2, 1, 8, 9, 10, 11)))),
    Entry("Oleic Acid", "kOleicAcidAtoms", "CCCCCCCCCCCCCCCCCOOCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-12.53729596", "11.94449529"), ("-1.57952836", "2.196499111"), ("-0.89", "0.89")),
          Conformers(
              "C(=O)(OC)CCCCCCC/C=C\\CCCCCCCC",
              "methyl oleate, methyl (9Z)-octadec-9-enoate: oleic acid as its methyl ester",
              conformers=1, batches=4, grid=True, refined=32)),
    Entry("Cholesterol", "kCholesterolAtoms",
          "CCCCCCCCCCCCCCCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHCOH",
          (("-8.9435", "8.9435"), ("-2.94", "2.94"), ("-3.2585", "3.2585")),
          Conformers(
              "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)[O-])C)C",
              "cholesterol 3-alkoxide (cholest-5-en-3beta-olate): cholesterol without its hydroxyl H; "
              "rings A and C chairs",
              conformers=15, batches=4, refined=None,
              # A side chain held all-trans leaves the molecule too thin for
              # its ranges, which then stretch the ring bonds.
              anti=False,
              # Ring A (C1, C2, C3, C4, C5, C10) and ring C (C12, C11, C9,
              # C8, C14, C13); ring B holds the C5=C6 double bond.
              rings=(((21, 22, 23, 24, 19, 20), "chair"), ((13, 14, 15, 16, 11, 12), "chair")),
              reference=Reference("cholesterol (PubChem CID 5997)",
                                  "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C",
                                  "3S,8S,9S,10R,13R,14S,17R,20R", (23, 16, 15, 20, 12, 11, 8, 1),
                                  heavy_only=True))),
    Entry("Palmitic Acid", "kPalmiticAcidAtoms", "CCCCCCCCCCCCCCCCCOOHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-11.32849552", "10.73569484"), ("-1.350958913", "1.968454986"), ("-0.89", "0.89")),
          Conformers(
              "C(=O)(OC)CCCCCCCCCCCCCCC",
              "methyl palmitate, methyl hexadecanoate: palmitic acid as its methyl ester; chain all-trans",
              conformers=20)),
    Entry("Linoleic Acid", "kLinoleicAcidAtoms", "CCCCCCCCCCCCCCCCCOOCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-12.00645611", "11.14363993"), ("-1.468943767", "1.969012644"), ("-0.89", "0.89")),
          Conformers(
              "C(=O)(O)CCCCCCC/C=C\\C/C=C\\CCCCC",
              "linoleic acid, (9Z,12Z)-octadeca-9,12-dienoic acid",
              conformers=1, batches=4, grid=True, refined=32)),
    Entry("Vitamin C", "kVitaminCAtoms", "OCCOCCOCOCOOHHHHHHHH",
          (("-3.516", "3.88"), ("-2.08", "1.797"), ("-1.537", "1.929")),
          Conformers(
              "O1C(=O)C(O)=C(O)[C@H]1[C@@H](O)CO",
              "L-ascorbic acid, (5R)-5-[(1S)-1,2-dihydroxyethyl]-3,4-dihydroxyfuran-2(5H)-one",
              conformers=30,
              reference=Reference("L-ascorbic acid (PubChem CID 54670067)",
                                  "C([C@@H]([C@@H]1C(=C(C(=O)O1)O)O)O)O", "2R,1'S", (2, 1)))),
    Entry("Aldosterone", "kAldosteroneAtoms", "CCCCCCCCCCCCCCCCCCCOCOCOOOHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-4.0335", "4.0335"), ("-5.7585", "5.7585"), ("-2.938", "2.938")),
          Conformers(
              "C[C@]12CCC(=O)C=C1CC[C@@H]3[C@@H]2[C@H](C[C@]4([C@H]3CC[C@@H]4C(=O)CO)C=O)O",
              "aldosterone, 18-aldehyde form (11beta,21-dihydroxy-3,20-dioxopregn-4-en-18-al); "
              "rings B and C chairs",
              conformers=15, batches=4, refined=None,
              # Ring B (C6, C7, C8, C9, C10, C5) and ring C (C8, C9, C11,
              # C12, C13, C14); ring A holds the C4=C5 double bond.
              rings=(((8, 9, 10, 11, 1, 7), "chair"), ((10, 11, 12, 13, 14, 15), "chair")),
              reference=Reference("aldosterone (PubChem CID 5839)",
                                  "C[C@]12CCC(=O)C=C1CC[C@@H]3[C@@H]2[C@H](C[C@]4([C@H]3CC[C@@H]4C(=O)CO)C=O)O",
                                  "8S,9S,10R,11S,13R,14S,17S", (10, 11, 1, 12, 14, 15, 18)))),
    Entry("Triglyceride", "kTriglycerideAtoms",
          "CCCCCCCCCCCCCCCCCCOOCCCOCOCCCCCCCCCCCCCCCCCOCOCCCCCCCCCCCCCCCCC"
          "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-13.66213207", "12.48819237"), ("-3.646377888", "4.871301121"), ("-20.06", "20.06")),
          Conformers(
              "CCCCCCCCCCCCCCCCCC(=O)OCC(CO%s)O%s" % (STEAROYL, STEAROYL),
              "tristearin, glycerol tristearate; chains all-trans",
              conformers=3, batches=2,
              # The ends of the three chains: a T, the outer chains opposed
              # along z and the middle one along x.
              pulled=(0, 42, 62),
              shapes=(((-11.0, 0.0, 19.0), (-11.0, 0.0, -19.0), (11.5, 0.0, 0.0)),
                      ((-11.0, 0.0, 19.0), (11.5, 0.0, 0.0), (-11.0, 0.0, -19.0)),
                      ((-9.0, 2.0, 19.0), (-9.0, -2.0, -19.0), (11.5, 1.0, 0.0)),
                      ((-9.0, -1.0, 19.0), (11.5, 2.0, 2.0), (-9.0, 1.0, -19.0))))),
    Entry("Vitamin E", "kVitaminEAtoms",
          "CCCCCCCCCOOCCCCCCCCCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
          (("-9.634", "9.608"), ("-3.407", "3.407"), ("-5.072", "5.072")),
          Conformers(
              "CC1=C(C2=C(CC[C@@](O2)(C)CCC[C@H](C)CCC[C@H](C)CCCC(C)C)C(=C1O)C)C",
              "RRR-alpha-tocopherol",
              conformers=50, batches=4,
              reference=Reference("RRR-alpha-tocopherol (PubChem CID 14985)",
                                  "CC1=C(C2=C(CC[C@@](O2)(C)CCC[C@H](C)CCC[C@H](C)CCCC(C)C)C(=C1O)C)C",
                                  "2R,4'R,8'R", (7, 13, 18)))),
)
