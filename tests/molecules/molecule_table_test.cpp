#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "molecules/molecule_table.h"
#include "tests/molecules/table_cases.h"

namespace {

class TableEntry : public ::testing::TestWithParam<int> {};

TEST_P(TableEntry, HasItsNameCountAndLetters)
{
    const EntryCase& expected = kEntryCases[GetParam()];
    const Molecule& molecule = MoleculeTable[GetParam()];
    EXPECT_STREQ(molecule.name, expected.name);
    ASSERT_EQ(molecule.atomCount, expected.atomCount);
    // Read exactly atomCount letters; nothing marks where they end.
    std::map<char, int> letters;
    for (int32_t i = 0; i < molecule.atomCount; ++i)
        ++letters[molecule.elements[i]];
    EXPECT_EQ(letters, expected.letters);
}

TEST_P(TableEntry, SpansExactlyTheRangesOfItsBounds)
{
    const EntryCase& expected = kEntryCases[GetParam()];
    const Molecule& molecule = MoleculeTable[GetParam()];
    for (int axis = 0; axis < 3; ++axis) {
        double low = coordinate(molecule.atoms[0], axis);
        double high = low;
        for (int32_t i = 1; i < molecule.atomCount; ++i) {
            low = std::min(low, coordinate(molecule.atoms[i], axis));
            high = std::max(high, coordinate(molecule.atoms[i], axis));
        }
        EXPECT_EQ(low, expected.low[axis]) << "axis " << axis;
        EXPECT_EQ(high, expected.high[axis]) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEntries, TableEntry, ::testing::Range(0, kMoleculeCount));

struct FixedAtom {
    int entry;
    int atom;
    AtomPosition position;
};

constexpr FixedAtom kFixedAtoms[] = {
    {3, 0, {0, 0, 0}},
    {3, 1, {0.816522, 0.577415, 0}},
    {3, 2, {-0.816522, 0.577415, 0}},
    {2, 0, {0.982, -0.545, -0.519}},
    {2, 1, {0.059, 0.148, 0.141}},
    {2, 2, {0.403, 1.018, 0.969}},
    {2, 3, {-1.232, -0.085, -0.081}},
    {2, 4, {1.962, -0.368, -0.35}},
    {2, 5, {0.704, -1.248, -1.188}},
    {2, 6, {-1.934, 0.441, 0.42}},
    {2, 7, {-1.51, -0.788, -0.75}},
    {0, 0, {-6.213, -0.508, -2.066}},
    {0, 1, {-7.445, 3.585, -0.929}},
    {0, 2, {-4.781, -1.045, -1.532}},
    {0, 3, {-6.467, 0.76, -1.074}},
    {0, 4, {-7.286, -1.426, -1.656}},
    {0, 5, {-6.069, -0.181, -3.447}},
};

TEST(MoleculeTable, KeepsTheGivenAtomsExactly)
{
    for (const FixedAtom& fixed : kFixedAtoms) {
        const AtomPosition& atom = MoleculeTable[fixed.entry].atoms[fixed.atom];
        EXPECT_EQ(atom.x, fixed.position.x) << fixed.entry << "/" << fixed.atom;
        EXPECT_EQ(atom.y, fixed.position.y) << fixed.entry << "/" << fixed.atom;
        EXPECT_EQ(atom.z, fixed.position.z) << fixed.entry << "/" << fixed.atom;
    }
}

TEST(MoleculeTable, WaterLiesInThePlaneZZeroWithItsOxygenAtTheOrigin)
{
    const Molecule& water = MoleculeTable[3];
    EXPECT_EQ(water.elements[0], 'O');
    EXPECT_EQ(water.atoms[0].x, 0.0);
    EXPECT_EQ(water.atoms[0].y, 0.0);
    for (int32_t i = 0; i < water.atomCount; ++i) {
        EXPECT_EQ(water.atoms[i].z, 0.0);
    }
}

TEST(MoleculeTable, OnlyHyaluronicAcidCarriesXAndY)
{
    for (int entry = 0; entry < kMoleculeCount; ++entry) {
        const Molecule& molecule = MoleculeTable[entry];
        const std::string letters(molecule.elements, molecule.atomCount);
        const bool hasXorY = letters.find_first_of("XY") != std::string::npos;
        EXPECT_EQ(hasXorY, entry == 4) << molecule.name;
    }
}

}  // namespace
