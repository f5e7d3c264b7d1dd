// Chemistry read back from the coordinates: which atoms are bonded, whether
// every atom has a sound number of bonds, how the bonds form pieces and
// rings, and whether angles and the gaps between atoms are those of a real
// conformer of the bonds the entry was built with (bond lengths by their
// environment are in molecule_geometry_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "molecules/molecule_table.h"
#include "tests/molecules/bonds_apart.h"
#include "tests/molecules/molecule_bonds.h"
#include "tests/molecules/table_cases.h"

namespace {

struct Element {
    char letter;
    double covalentRadius;
    int maxNeighbours;
};

// X (a sodium ion) and Y (a bound water's oxygen) take no covalent bonds.
constexpr Element kElements[] = {
    {'H', 0.31, 1}, {'C', 0.76, 4}, {'N', 0.71, 4}, {'O', 0.66, 2}, {'P', 1.07, 4},
};
constexpr double kBondTolerance = 0.4;

const Element* elementOf(char letter)
{
    for (const Element& element : kElements) {
        if (element.letter == letter)
            return &element;
    }
    return nullptr;
}

double distance(const AtomPosition& a, const AtomPosition& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

struct Bonds {
    std::vector<std::vector<int>> neighbours;
    std::vector<std::pair<int, int>> pairs;
};

Bonds bondsOf(const Molecule& molecule)
{
    Bonds bonds;
    bonds.neighbours.resize(molecule.atomCount);
    for (int i = 0; i < molecule.atomCount; ++i) {
        for (int j = i + 1; j < molecule.atomCount; ++j) {
            const Element* a = elementOf(molecule.elements[i]);
            const Element* b = elementOf(molecule.elements[j]);
            if (a == nullptr || b == nullptr)
                continue;
            if (distance(molecule.atoms[i], molecule.atoms[j]) <
                a->covalentRadius + b->covalentRadius + kBondTolerance) {
                bonds.neighbours[i].push_back(j);
                bonds.neighbours[j].push_back(i);
                bonds.pairs.emplace_back(i, j);
            }
        }
    }
    return bonds;
}

class Soundness : public ::testing::TestWithParam<int> {
protected:
    const Molecule& molecule = MoleculeTable[GetParam()];
    const Bonds bonds = bondsOf(molecule);
};

TEST_P(Soundness, EveryHydrogenHasExactlyOneNeighbour)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (molecule.elements[i] == 'H') {
            EXPECT_EQ(bonds.neighbours[i].size(), 1u) << "atom " << i;
        }
    }
}

TEST_P(Soundness, HeavyAtomsStayWithinTheirValence)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        const Element* element = elementOf(molecule.elements[i]);
        if (element == nullptr)
            continue;
        EXPECT_LE(static_cast<int>(bonds.neighbours[i].size()), element->maxNeighbours)
            << "atom " << i;
    }
}

TEST_P(Soundness, BondedAtomsLieAnAngstromAndAHalfApart)
{
    for (const auto& [i, j] : bonds.pairs) {
        const double length = distance(molecule.atoms[i], molecule.atoms[j]);
        EXPECT_GE(length, 0.9) << i << "-" << j;
        EXPECT_LE(length, 1.7) << i << "-" << j;
    }
}

TEST_P(Soundness, NoTwoAtomsCloserThanEightTenths)
{
    for (int i = 0; i < molecule.atomCount; ++i) {
        for (int j = i + 1; j < molecule.atomCount; ++j) {
            EXPECT_GE(distance(molecule.atoms[i], molecule.atoms[j]), 0.8) << i << "-" << j;
        }
    }
}

TEST_P(Soundness, FormsItsPiecesAndRings)
{
    std::vector<int> piece(molecule.atomCount);
    std::iota(piece.begin(), piece.end(), 0);
    auto root = [&](int i) {
        while (piece[i] != i)
            i = piece[i] = piece[piece[i]];
        return i;
    };
    int atoms = 0;
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (elementOf(molecule.elements[i]) != nullptr)
            ++atoms;
    }
    int pieces = atoms;
    for (const auto& [i, j] : bonds.pairs) {
        if (root(i) != root(j)) {
            piece[root(i)] = root(j);
            --pieces;
        }
    }
    EXPECT_EQ(pieces, kEntryCases[GetParam()].pieces);
    // Each bond beyond a spanning tree of a piece closes one ring.
    EXPECT_EQ(static_cast<int>(bonds.pairs.size()) - atoms + pieces, kEntryCases[GetParam()].rings);
}

// A steroid's C14-C13-C17 closes to about 99 degrees in crystals and in MMFF.
constexpr double kSmallestHeavyAngle = 98.0;
constexpr double kClosestDistantHeavyPair = 2.5;

bool isHeavy(char letter)
{
    return letter == 'C' || letter == 'N' || letter == 'O' || letter == 'P';
}

std::string describe(const Molecule& molecule, int i)
{
    return std::string(1, molecule.elements[i]) + std::to_string(i);
}

double angleDegrees(const AtomPosition& a, const AtomPosition& centre, const AtomPosition& b)
{
    const double ux = a.x - centre.x, uy = a.y - centre.y, uz = a.z - centre.z;
    const double vx = b.x - centre.x, vy = b.y - centre.y, vz = b.z - centre.z;
    const double cosine = (ux * vx + uy * vy + uz * vz) / (std::sqrt(ux * ux + uy * uy + uz * uz) *
                                                           std::sqrt(vx * vx + vy * vy + vz * vz));
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::acos(-1.0);
}

class BuiltBonds : public ::testing::TestWithParam<int> {
protected:
    const Molecule& molecule = MoleculeTable[GetParam()];
    const EntryBonds& listed = kEntryBonds[GetParam()];

    std::vector<std::vector<int>> neighbours() const
    {
        std::vector<std::vector<int>> out(molecule.atomCount);
        for (std::size_t k = 0; k < listed.count; ++k) {
            out[listed.bonds[k].a].push_back(listed.bonds[k].b);
            out[listed.bonds[k].b].push_back(listed.bonds[k].a);
        }
        return out;
    }

    std::vector<std::vector<int>> bondsApart() const
    {
        return ::bondsApart(neighbours(), molecule.atomCount, [](int j) { return j; });
    }
};

TEST_P(BuiltBonds, AreTheBondsTheCoordinatesShow)
{
    std::vector<std::pair<int, int>> built;
    for (std::size_t k = 0; k < listed.count; ++k) {
        built.emplace_back(std::min(listed.bonds[k].a, listed.bonds[k].b),
                           std::max(listed.bonds[k].a, listed.bonds[k].b));
    }
    std::sort(built.begin(), built.end());
    std::vector<std::pair<int, int>> read = bondsOf(molecule).pairs;
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, built);
}

TEST_P(BuiltBonds, OpenEveryAngleAtAHeavyAtomToNinetyEightDegreesOrMore)
{
    const auto around = neighbours();
    for (int centre = 0; centre < molecule.atomCount; ++centre) {
        if (!isHeavy(molecule.elements[centre]))
            continue;
        for (std::size_t p = 0; p < around[centre].size(); ++p) {
            for (std::size_t q = p + 1; q < around[centre].size(); ++q) {
                const int a = around[centre][p];
                const int b = around[centre][q];
                EXPECT_GE(
                    angleDegrees(molecule.atoms[a], molecule.atoms[centre], molecule.atoms[b]),
                    kSmallestHeavyAngle)
                    << describe(molecule, a) << "-" << describe(molecule, centre) << "-"
                    << describe(molecule, b);
            }
        }
    }
}

TEST_P(BuiltBonds, KeepHeavyAtomsThreeOrMoreBondsApartTwoAndAHalfApart)
{
    const auto apart = bondsApart();
    for (int i = 0; i < molecule.atomCount; ++i) {
        for (int j = i + 1; j < molecule.atomCount; ++j) {
            if (!isHeavy(molecule.elements[i]) || !isHeavy(molecule.elements[j]) || apart[i][j] < 3)
                continue;
            EXPECT_GE(distance(molecule.atoms[i], molecule.atoms[j]), kClosestDistantHeavyPair)
                << describe(molecule, i) << " " << describe(molecule, j) << ", " << apart[i][j]
                << " bonds apart";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllEntries, Soundness, ::testing::Range(0, kMoleculeCount));
INSTANTIATE_TEST_SUITE_P(AllEntries, BuiltBonds, ::testing::Range(0, kMoleculeCount));

}  // namespace
