// The configuration of every stereocentre of the natural products (and of
// the phospholipids' glycerol carbon), checked against published isomeric
// structures: each centre is told by the sign of the signed volume of three
// of its neighbours seen from it. The expected signs were computed from a
// conformer of each reference's published SMILES alone, by
// tools/geometry/stereo_references.py; the table only said which of its
// atoms each reference atom is. Tristearin's glycerol carbon carries two
// identical chains and so is no stereocentre.
#include <gtest/gtest.h>

#include <cmath>

#include "molecules/molecule_table.h"

namespace {

struct Stereocentre {
    int entry;
    int centre;
    int around[3];
    int sign;  // of (around[0] - centre) . ((around[1] - centre) x (around[2] - centre))
    const char* reference;
};

constexpr Stereocentre kStereocentres[] = {
    // Phosphatidyl Ethanolamine Phospholipid:
    // CCCCCCCCCCCC(=O)OC[C@H](COP(=O)(O)OCCN)OC(=O)CCCCCCCCCCC
    {0, 9, {8, 10, 12}, -1, "1,2-dilauroyl-sn-glycero-3-phosphoethanolamine, R"},
    // Phosphatidyl Choline Phospholipid:
    // CCCCCCCCCCCCCCCC(=O)OC[C@H](COP(=O)([O-])OCC[N+](C)(C)C)OC(=O)CCCCCCCCCCCCCCC
    {1, 7, {6, 8, 12}, -1, "1,2-dipalmitoyl-sn-glycero-3-phosphocholine (PubChem CID 452110), R"},
    // Sucrose: C([C@@H]1[C@H]([C@@H]([C@H]([C@H](O1)O[C@]2([C@H]([C@@H]([C@H](O2)CO)O)O)CO)O)O)O)O
    {5, 0, {2, 9, 13}, -1, "sucrose (PubChem CID 5988), R"},
    {5, 3, {2, 5, 21}, -1, "sucrose (PubChem CID 5988), R"},
    {5, 5, {3, 7, 20}, -1, "sucrose (PubChem CID 5988), R"},
    {5, 7, {5, 9, 18}, +1, "sucrose (PubChem CID 5988), S"},
    {5, 9, {0, 7, 11}, +1, "sucrose (PubChem CID 5988), S"},
    {5, 23, {25, 29, 33}, -1, "sucrose (PubChem CID 5988), S"},
    {5, 25, {23, 27, 31}, -1, "sucrose (PubChem CID 5988), S"},
    {5, 27, {25, 28, 40}, +1, "sucrose (PubChem CID 5988), R"},
    {5, 29, {21, 23, 28}, -1, "sucrose (PubChem CID 5988), S"},
    // Cholesterol:
    // C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C
    {7, 1, {0, 2, 8}, +1, "cholesterol (PubChem CID 5997), R"},
    {7, 8, {1, 9, 12}, -1, "cholesterol (PubChem CID 5997), R"},
    {7, 11, {10, 12, 16}, +1, "cholesterol (PubChem CID 5997), S"},
    {7, 12, {8, 11, 13}, +1, "cholesterol (PubChem CID 5997), R"},
    {7, 15, {14, 16, 20}, -1, "cholesterol (PubChem CID 5997), S"},
    {7, 16, {11, 15, 17}, -1, "cholesterol (PubChem CID 5997), S"},
    {7, 20, {15, 19, 21}, +1, "cholesterol (PubChem CID 5997), R"},
    {7, 70, {22, 24, 71}, -1, "cholesterol (PubChem CID 5997), S"},
    // Vitamin C: C([C@@H]([C@@H]1C(=C(C(=O)O1)O)O)O)O
    {10, 5, {0, 4, 7}, -1, "L-ascorbic acid (PubChem CID 54670067), R"},
    {10, 7, {5, 8, 9}, -1, "L-ascorbic acid (PubChem CID 54670067), S"},
    // Aldosterone: C[C@]12CCC(=O)C=C1CC[C@@H]3[C@@H]2[C@H](C[C@]4([C@H]3CC[C@@H]4C(=O)CO)C=O)O
    {11, 1, {0, 2, 6}, +1, "aldosterone (PubChem CID 5839), R"},
    {11, 9, {8, 10, 14}, +1, "aldosterone (PubChem CID 5839), S"},
    {11, 10, {1, 9, 11}, +1, "aldosterone (PubChem CID 5839), S"},
    {11, 11, {10, 12, 24}, +1, "aldosterone (PubChem CID 5839), S"},
    {11, 13, {12, 14, 17}, -1, "aldosterone (PubChem CID 5839), R"},
    {11, 14, {9, 13, 15}, -1, "aldosterone (PubChem CID 5839), S"},
    {11, 17, {13, 16, 18}, +1, "aldosterone (PubChem CID 5839), S"},
    // Vitamin E: CC1=C(C2=C(CC[C@@](O2)(C)CCC[C@H](C)CCC[C@H](C)CCCC(C)C)C(=C1O)C)C
    {13, 7, {6, 10, 13}, -1, "RRR-alpha-tocopherol (PubChem CID 14985), R"},
    {13, 17, {16, 18, 19}, +1, "RRR-alpha-tocopherol (PubChem CID 14985), R"},
    {13, 22, {21, 23, 24}, +1, "RRR-alpha-tocopherol (PubChem CID 14985), R"},
};

// A centre flattened this far is no tetrahedral centre (a sound one, with
// bonds of 1.5 A, has about 2.5 A^3).
constexpr double kSmallestVolume = 1.0;

struct Vector {
    double x, y, z;
};

Vector from(const AtomPosition& origin, const AtomPosition& to)
{
    return {to.x - origin.x, to.y - origin.y, to.z - origin.z};
}

double signedVolume(const Molecule& molecule, const Stereocentre& centre)
{
    const AtomPosition& c = molecule.atoms[centre.centre];
    const Vector a = from(c, molecule.atoms[centre.around[0]]);
    const Vector b = from(c, molecule.atoms[centre.around[1]]);
    const Vector d = from(c, molecule.atoms[centre.around[2]]);
    return a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) +
           a.z * (b.x * d.y - b.y * d.x);
}

double length(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(Stereocentres, AreBondedToTheNeighboursTheyAreToldBy)
{
    for (const Stereocentre& centre : kStereocentres) {
        const Molecule& molecule = MoleculeTable[centre.entry];
        for (int neighbour : centre.around) {
            EXPECT_LT(length(from(molecule.atoms[centre.centre], molecule.atoms[neighbour])), 1.7)
                << molecule.name << " " << centre.centre << "-" << neighbour;
        }
    }
}

TEST(Stereocentres, HaveTheConfigurationOfTheirPublishedStructure)
{
    for (const Stereocentre& centre : kStereocentres) {
        const Molecule& molecule = MoleculeTable[centre.entry];
        EXPECT_GT(centre.sign * signedVolume(molecule, centre), kSmallestVolume)
            << molecule.name << " atom " << centre.centre << " against " << centre.reference;
    }
}

}  // namespace
