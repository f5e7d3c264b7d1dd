// The symbols and comment lines kelvarin-xyz writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "molecules/molecule_table.h"
#include "tools/xyz/xyz_block.h"

namespace {

// Every element symbol there is: what a chemistry tool reading XYZ knows.
const std::set<std::string> kElements = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
    "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og",
};

TEST(XyzBlock, EveryAtomOfTheTableIsWrittenAsARealElement)
{
    // Y is yttrium to a chemistry tool: the table's Y must not come out as it is.
    for (const Molecule& molecule : MoleculeTable) {
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            const std::string symbol = xyzSymbol(molecule.elements[i]);
            EXPECT_EQ(kElements.count(symbol), 1u)
                << molecule.name << " atom " << i << ": " << symbol;
            EXPECT_NE(symbol, "Y") << molecule.name << " atom " << i;
        }
    }
}

TEST(XyzBlock, SymbolsOfTheLetters)
{
    const std::pair<char, const char*> cases[] = {
        {'C', "C"}, {'H', "H"}, {'N', "N"}, {'O', "O"}, {'P', "P"}, {'X', "Na"}, {'Y', "O"},
    };
    for (const auto& [letter, symbol] : cases)
        EXPECT_EQ(xyzSymbol(letter), symbol) << letter;
}

TEST(XyzBlock, NumbersArePlainDecimalsWithTheFewestDigitsThatReadBack)
{
    const std::pair<double, const char*> cases[] = {
        {7e-06, "0.000007"},
        {6.9999999999999999e-06, "0.000007"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {12.0, "12"},
        {0.0, "0"},
        {-1.2345678901234567, "-1.2345678901234567"},
        {1e-10, "0.0000000001"},
        {123456.789, "123456.789"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(xyzNumber(value), text) << value;
}

TEST(XyzBlock, EveryCoordinateOfTheTableReadsBackWithoutAnExponent)
{
    for (const Molecule& molecule : MoleculeTable) {
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            const AtomPosition& atom = molecule.atoms[i];
            for (double value : {atom.x, atom.y, atom.z}) {
                const std::string text = xyzNumber(value);
                EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << molecule.name << " " << i;
                EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << molecule.name << " " << i;
            }
        }
    }
}

TEST(XyzBlock, CommentLineNamesTheMoleculeAndWhatWasRenamed)
{
    const AtomPosition atoms[3] = {};
    struct Case {
        const char* letters;
        const char* comment;
    };
    const Case cases[] = {
        {"CHO", "Test"},
        {"CXO", "Test (X written as Na: a sodium ion)"},
        {"YHY", "Test (Y written as O: a bound water's oxygen)"},
        {"YXC", "Test (X written as Na: a sodium ion; Y written as O: a bound water's oxygen)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xyzComment(Molecule("Test", 3, atoms, c.letters)), c.comment) << c.letters;

    // The table's one molecule with ions and waters, and one without.
    EXPECT_EQ(xyzComment(MoleculeTable[4]),
              "Hyaluronic Acid (X written as Na: a sodium ion; Y written as O: a bound water's "
              "oxygen)");
    EXPECT_EQ(xyzComment(MoleculeTable[3]), "Water");
}

}  // namespace
