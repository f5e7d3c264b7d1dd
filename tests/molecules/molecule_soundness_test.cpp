// Chemistry read back from the coordinates alone: which atoms are bonded,
// whether every atom has a sound number of bonds, and how the bonds form
// pieces and rings.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "molecules/molecule_table.h"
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
        if (element.letter == letter) return &element;
    }
    return nullptr;
}

double distance(const AtomPosition& a, const AtomPosition& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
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
            if (a == nullptr || b == nullptr) continue;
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
        if (element == nullptr) continue;
        EXPECT_LE(static_cast<int>(bonds.neighbours[i].size()), element->maxNeighbours) << "atom " << i;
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
        while (piece[i] != i) i = piece[i] = piece[piece[i]];
        return i;
    };
    int atoms = 0;
    for (int i = 0; i < molecule.atomCount; ++i) {
        if (elementOf(molecule.elements[i]) != nullptr) ++atoms;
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

INSTANTIATE_TEST_SUITE_P(AllEntries, Soundness, ::testing::Range(0, kMoleculeCount));

}  // namespace
