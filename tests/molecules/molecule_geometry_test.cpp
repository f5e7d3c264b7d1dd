// The geometry of each built-in entry held to its chemistry: every bond at the
// typical length of its environment, every carbon at its valence, each
// open-chain double bond cis or trans as the molecule's name says, the rings
// that are chairs in the named molecule chairs here (Cremer-Pople), and no
// two hydrogens, nor an ion and a hydrogen, pressed together; each sodium ion
// at its oxygens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "molecules/molecule_table.h"
#include "tests/molecules/bonds_apart.h"
#include "tests/molecules/molecule_bonds.h"
#include "tests/molecules/table_cases.h"

namespace {

// Typical lengths by environment (Allen et al., J. Chem. Soc. Perkin Trans. 2,
// 1987, S1; the free alkoxide's, which crystals do not show, as computed for the
// gas phase; "branched": between two sp3 carbons that each carry three or more
// heavy atoms, as the steroids' ring fusions), all held to the same tolerance.
constexpr double kEnvironmentTolerance = 0.05;

struct Typical {
    const char* environment;
    double length;
};

constexpr Typical kTypical[] = {
    {"C-H", 1.09},
    {"N-H", 1.01},
    {"O-H", 0.97},
    {"C=C", 1.34},
    {"C:C aromatic", 1.39},
    {"C-C conjugated", 1.46},
    {"C-C next to sp2", 1.50},
    {"C-C branched", 1.54},
    {"C-C", 1.53},
    {"C=O", 1.21},
    {"C:O carboxylate", 1.25},
    {"C-O ester/acid (carbonyl side)", 1.34},
    {"C-O enol/aryl", 1.36},
    {"C-O alkoxide", 1.33},
    {"C-O ester (alkyl side)", 1.45},
    {"C-O", 1.43},
    {"C:N amide", 1.33},
    {"C-N+", 1.50},
    {"C-N", 1.46},
    {"P-O ester", 1.60},
    {"P-OH", 1.57},
    {"P=O", 1.49},
    {"P:O-", 1.49},
};

// Oxygens drawn as alkoxide anions; every other oxygen with one neighbour is a
// hydroxyl whose hydrogen the entry leaves out, or a carbonyl or phosphate one.
struct Atom {
    int entry;
    int atom;
};
constexpr Atom kAlkoxideOxygens[] = {{7, 71}};

struct Neighbour {
    int atom;
    char order;
};

double distance(const AtomPosition& a, const AtomPosition& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

double dihedralDegrees(const AtomPosition& a, const AtomPosition& b, const AtomPosition& c,
                       const AtomPosition& d)
{
    const double b0[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
    double b1[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
    const double b2[3] = {d.x - c.x, d.y - c.y, d.z - c.z};
    const double n = std::sqrt(b1[0] * b1[0] + b1[1] * b1[1] + b1[2] * b1[2]);
    for (double& v : b1)
        v /= n;
    const double p0 = b0[0] * b1[0] + b0[1] * b1[1] + b0[2] * b1[2];
    const double p2 = b2[0] * b1[0] + b2[1] * b1[1] + b2[2] * b1[2];
    double v[3], w[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = b0[k] - p0 * b1[k];
        w[k] = b2[k] - p2 * b1[k];
    }
    const double cross[3] = {b1[1] * v[2] - b1[2] * v[1], b1[2] * v[0] - b1[0] * v[2],
                             b1[0] * v[1] - b1[1] * v[0]};
    const double x = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
    const double y = cross[0] * w[0] + cross[1] * w[1] + cross[2] * w[2];
    return std::atan2(y, x) * 180.0 / std::acos(-1.0);
}

struct PuckerCoordinates {
    double q;      // total puckering amplitude, A
    double theta;  // degrees: near 0 or 180 a chair, near 90 a boat or twist-boat
};

// Cremer and Pople, J. Am. Chem. Soc. 97 (1975) 1354, for a six-membered ring.
PuckerCoordinates cremerPople(const Molecule& molecule, const int (&ring)[6])
{
    const double pi = std::acos(-1.0);
    double p[6][3];
    double centre[3] = {0, 0, 0};
    for (int j = 0; j < 6; ++j) {
        const AtomPosition& a = molecule.atoms[ring[j]];
        p[j][0] = a.x, p[j][1] = a.y, p[j][2] = a.z;
        for (int k = 0; k < 3; ++k)
            centre[k] += p[j][k] / 6.0;
    }
    double r1[3] = {0, 0, 0}, r2[3] = {0, 0, 0};
    for (int j = 0; j < 6; ++j) {
        for (int k = 0; k < 3; ++k) {
            p[j][k] -= centre[k];
            r1[k] += p[j][k] * std::sin(2.0 * pi * j / 6.0);
            r2[k] += p[j][k] * std::cos(2.0 * pi * j / 6.0);
        }
    }
    double normal[3] = {r1[1] * r2[2] - r1[2] * r2[1], r1[2] * r2[0] - r1[0] * r2[2],
                        r1[0] * r2[1] - r1[1] * r2[0]};
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    double q2c = 0, q2s = 0, q3 = 0;
    for (int j = 0; j < 6; ++j) {
        const double z = (p[j][0] * normal[0] + p[j][1] * normal[1] + p[j][2] * normal[2]) / length;
        q2c += std::sqrt(2.0 / 6.0) * z * std::cos(4.0 * pi * j / 6.0);
        q2s -= std::sqrt(2.0 / 6.0) * z * std::sin(4.0 * pi * j / 6.0);
        q3 += z * ((j % 2 == 0) ? 1.0 : -1.0) / std::sqrt(6.0);
    }
    const double q = std::sqrt(q2c * q2c + q2s * q2s + q3 * q3);
    return {q, std::acos(std::clamp(q3 / q, -1.0, 1.0)) * 180.0 / pi};
}

class EntryGeometry : public ::testing::TestWithParam<int> {
protected:
    const Molecule& molecule = MoleculeTable[GetParam()];
    const EntryBonds& listed = kEntryBonds[GetParam()];
    const std::vector<std::vector<Neighbour>> around = neighbours();

    std::vector<std::vector<Neighbour>> neighbours() const
    {
        std::vector<std::vector<Neighbour>> out(molecule.atomCount);
        for (std::size_t k = 0; k < listed.count; ++k) {
            out[listed.bonds[k].a].push_back({listed.bonds[k].b, listed.bonds[k].order});
            out[listed.bonds[k].b].push_back({listed.bonds[k].a, listed.bonds[k].order});
        }
        return out;
    }

    char letter(int i) const { return molecule.elements[i]; }

    std::string describe(int i) const { return std::string(1, letter(i)) + std::to_string(i); }

    bool unsaturated(int atom, int but) const
    {
        return std::any_of(around[atom].begin(), around[atom].end(), [&](const Neighbour& n) {
            return n.atom != but && (n.order == '=' || n.order == ':');
        });
    }

    bool carbonyl(int atom, int but) const
    {
        return std::any_of(around[atom].begin(), around[atom].end(), [&](const Neighbour& n) {
            return n.atom != but && n.order == '=' && letter(n.atom) == 'O';
        });
    }

    int heavyNeighbours(int atom) const
    {
        return static_cast<int>(
            std::count_if(around[atom].begin(), around[atom].end(),
                          [&](const Neighbour& n) { return letter(n.atom) != 'H'; }));
    }

    bool hasHydrogen(int atom) const
    {
        return std::any_of(around[atom].begin(), around[atom].end(),
                           [&](const Neighbour& n) { return letter(n.atom) == 'H'; });
    }

    bool alkoxide(int atom) const
    {
        return std::any_of(std::begin(kAlkoxideOxygens), std::end(kAlkoxideOxygens),
                           [&](const Atom& a) { return a.entry == GetParam() && a.atom == atom; });
    }

    // The environment of bond i-j, a name in kTypical.
    std::string environment(int i, int j, char order) const
    {
        if (letter(i) == 'H')
            std::swap(i, j);
        if (letter(j) == 'H')
            return std::string(1, letter(i)) + "-H";
        if (letter(j) < letter(i))
            std::swap(i, j);
        const std::string pair{letter(i), letter(j)};
        if (pair == "CC") {
            if (order == '=')
                return "C=C";
            if (order == ':')
                return "C:C aromatic";
            const int ends = unsaturated(i, j) + unsaturated(j, i);
            if (ends == 0 && heavyNeighbours(i) >= 3 && heavyNeighbours(j) >= 3)
                return "C-C branched";
            return ends == 2 ? "C-C conjugated" : ends == 1 ? "C-C next to sp2" : "C-C";
        }
        if (pair == "CO") {
            if (order == '=')
                return "C=O";
            if (order == ':')
                return "C:O carboxylate";
            if (carbonyl(i, j))
                return "C-O ester/acid (carbonyl side)";
            if (unsaturated(i, j))
                return "C-O enol/aryl";
            if (alkoxide(j))
                return "C-O alkoxide";
            for (const Neighbour& n : around[j]) {
                if (n.atom != i && letter(n.atom) == 'C' && carbonyl(n.atom, j))
                    return "C-O ester (alkyl side)";
            }
            return "C-O";
        }
        if (pair == "CN") {
            if (order == ':')
                return "C:N amide";
            return around[j].size() == 4 ? "C-N+" : "C-N";
        }
        if (pair == "OP") {
            if (order == '=')
                return "P=O";
            if (order == ':')
                return "P:O-";
            return hasHydrogen(i) ? "P-OH" : "P-O ester";
        }
        return "";
    }

    bool given(int i) const { return i < kEntryCases[GetParam()].givenAtoms; }

    std::vector<std::vector<int>> bondsApart() const
    {
        return ::bondsApart(around, molecule.atomCount, [](const Neighbour& n) { return n.atom; });
    }

    // Whether b and c stay joined without the bond between them.
    bool inRing(int b, int c) const
    {
        std::vector<bool> seen(molecule.atomCount, false);
        std::queue<int> frontier;
        frontier.push(b);
        seen[b] = true;
        while (!frontier.empty()) {
            const int i = frontier.front();
            frontier.pop();
            for (const Neighbour& n : around[i]) {
                if ((i == b && n.atom == c) || seen[n.atom])
                    continue;
                if (n.atom == c)
                    return true;
                seen[n.atom] = true;
                frontier.push(n.atom);
            }
        }
        return false;
    }
};

TEST_P(EntryGeometry, BondsHaveTheTypicalLengthsOfTheirEnvironment)
{
    for (std::size_t k = 0; k < listed.count; ++k) {
        const EntryBond& bond = listed.bonds[k];
        // The given atoms are the table's own, their bonds as long as given.
        if (given(bond.a) && given(bond.b))
            continue;
        const std::string name = environment(bond.a, bond.b, bond.order);
        const Typical* typical =
            std::find_if(std::begin(kTypical), std::end(kTypical),
                         [&](const Typical& t) { return name == t.environment; });
        ASSERT_NE(typical, std::end(kTypical))
            << describe(bond.a) << bond.order << describe(bond.b);
        EXPECT_NEAR(distance(molecule.atoms[bond.a], molecule.atoms[bond.b]), typical->length,
                    kEnvironmentTolerance)
            << describe(bond.a) << bond.order << describe(bond.b) << " (" << name << ")";
    }
}

TEST_P(EntryGeometry, EveryCarbonHasTheNeighboursItsBondsCallFor)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (letter(i) != 'C')
            continue;
        const bool sp2 = std::any_of(around[i].begin(), around[i].end(), [](const Neighbour& n) {
            return n.order == '=' || n.order == ':';
        });
        EXPECT_EQ(around[i].size(), sp2 ? 3u : 4u) << describe(i);
    }
}

// Each open-chain C=C: b=c the double bond, a and d the heavy atoms whose
// sides the name gives.
struct DoubleBond {
    int entry;
    int a, b, c, d;
    char geometry;  // 'Z' cis, 'E' trans
};

constexpr DoubleBond kDoubleBonds[] = {
    // 1,2-bis[(2E,4E,6E,8E,10E)-hexadeca-2,4,6,8,10-pentaenoyl] chains
    {1, 13, 14, 15, 16, 'E'},
    {1, 15, 16, 17, 18, 'E'},
    {1, 17, 18, 19, 20, 'E'},
    {1, 19, 20, 21, 22, 'E'},
    {1, 21, 22, 23, 79, 'E'},
    {1, 24, 27, 28, 29, 'E'},
    {1, 28, 29, 30, 31, 'E'},
    {1, 30, 31, 32, 33, 'E'},
    {1, 32, 33, 34, 35, 'E'},
    {1, 34, 35, 36, 37, 'E'},
    // methyl oleate, (9Z)
    {6, 7, 8, 9, 10, 'Z'},
    // linoleic acid, (9Z,12Z)
    {9, 7, 8, 9, 10, 'Z'},
    {9, 10, 11, 12, 13, 'Z'},
};

TEST_P(EntryGeometry, OpenChainDoubleBondsAreCisOrTransAsNamed)
{
    std::set<std::pair<int, int>> named;
    for (const DoubleBond& bond : kDoubleBonds) {
        if (bond.entry != GetParam())
            continue;
        named.insert(std::minmax(bond.b, bond.c));
        const double torsion = dihedralDegrees(molecule.atoms[bond.a], molecule.atoms[bond.b],
                                               molecule.atoms[bond.c], molecule.atoms[bond.d]);
        EXPECT_EQ(std::abs(torsion) < 90.0 ? 'Z' : 'E', bond.geometry)
            << describe(bond.b) << "=" << describe(bond.c) << ", torsion " << torsion;
    }
    for (std::size_t k = 0; k < listed.count; ++k) {
        const EntryBond& bond = listed.bonds[k];
        if (bond.order != '=' || letter(bond.a) != 'C' || letter(bond.b) != 'C' ||
            inRing(bond.a, bond.b))
            continue;
        EXPECT_EQ(named.count(std::minmax(bond.a, bond.b)), 1u)
            << describe(bond.a) << "=" << describe(bond.b) << " is named neither cis nor trans";
    }
}

// Rings that are chairs in the named molecule. "4C1": a pyranose listed as
// O5, C1, C2, C3, C4, C5, whose 4C1 chair has theta near 0; "chair": either.
struct RingForm {
    int entry;
    int ring[6];
    const char* form;
};

constexpr double kChairTheta = 25.0;

constexpr RingForm kRingForms[] = {
    {5, {2, 3, 5, 7, 9, 0}, "4C1"},         {7, {21, 22, 70, 24, 19, 20}, "chair"},
    {7, {13, 14, 15, 16, 11, 12}, "chair"}, {11, {7, 8, 9, 10, 1, 6}, "chair"},
    {11, {9, 10, 11, 12, 13, 14}, "chair"},
};

TEST_P(EntryGeometry, RingsAreTheChairsOfTheNamedMolecule)
{
    for (const RingForm& ring : kRingForms) {
        if (ring.entry != GetParam())
            continue;
        const PuckerCoordinates pucker = cremerPople(molecule, ring.ring);
        const bool chair = std::string(ring.form) == "4C1"
                               ? pucker.theta <= kChairTheta
                               : std::min(pucker.theta, 180.0 - pucker.theta) <= kChairTheta;
        EXPECT_TRUE(chair) << "ring from " << describe(ring.ring[0]) << ": theta " << pucker.theta
                           << ", Q " << pucker.q << ", to be " << ring.form;
    }
}

constexpr double kClosestHydrogens = 2.0;
constexpr double kClosestIonHydrogen = 2.3;

TEST_P(EntryGeometry, HydrogensThreeOrMoreBondsApartStayTwoAngstromsApart)
{
    const auto apart = bondsApart();
    for (int i = 0; i < molecule.atomCount; ++i) {
        for (int j = i + 1; j < molecule.atomCount; ++j) {
            if (letter(i) != 'H' || letter(j) != 'H' || apart[i][j] < 3)
                continue;
            EXPECT_GE(distance(molecule.atoms[i], molecule.atoms[j]), kClosestHydrogens)
                << describe(i) << " " << describe(j) << ", " << apart[i][j] << " bonds apart";
        }
    }
}

TEST_P(EntryGeometry, IonsKeepClearOfHydrogens)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (letter(i) != 'X')
            continue;
        for (int j = 0; j < molecule.atomCount; ++j) {
            if (letter(j) == 'H') {
                EXPECT_GE(distance(molecule.atoms[i], molecule.atoms[j]), kClosestIonHydrogen)
                    << describe(i) << " " << describe(j);
            }
        }
    }
}

// A sodium ion sits 2.3 to 2.5 A from the oxygens it binds, as crystals show:
// its carboxylate's two and its water's (Y), and no oxygen comes closer.
constexpr double kClosestIonOxygen = 2.3;
constexpr double kFarthestBoundOxygen = 2.5;

TEST_P(EntryGeometry, IonsSitAtTheirOxygens)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (letter(i) != 'X')
            continue;
        int bound = 0;
        int water = 0;
        for (int j = 0; j < molecule.atomCount; ++j) {
            if (letter(j) != 'O' && letter(j) != 'Y')
                continue;
            const double d = distance(molecule.atoms[i], molecule.atoms[j]);
            EXPECT_GE(d, kClosestIonOxygen) << describe(i) << " " << describe(j);
            if (d <= kFarthestBoundOxygen) {
                ++bound;
                water += letter(j) == 'Y';
            }
        }
        EXPECT_GE(bound, 3) << describe(i) << ": oxygens within " << kFarthestBoundOxygen << " A";
        EXPECT_EQ(water, 1) << describe(i) << ": waters within " << kFarthestBoundOxygen << " A";
    }
}

INSTANTIATE_TEST_SUITE_P(AllEntries, EntryGeometry, ::testing::Range(0, kMoleculeCount));

}  // namespace
