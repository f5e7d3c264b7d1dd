// What kelvarin-xyz writes for one molecule: element symbols that chemistry
// tools know, coordinates as plain decimals, and a comment line that says
// which letters were renamed.
#pragma once

#include <string>

#include "molecules/molecule.h"

// The element symbol for one of the table's letters. The table marks a sodium
// ion X and a bound water's oxygen Y, so that the viewer colours them apart;
// they are written as Na and O. Other letters are symbols already.
std::string xyzSymbol(char letter);

// A coordinate as XYZ files write it: a plain decimal (no exponent), with the
// fewest digits that read back as the same double.
std::string xyzNumber(double value);

// The molecule's name, and after it, in a molecule with renamed letters, what
// each renamed symbol stood for.
std::string xyzComment(const Molecule& molecule);
