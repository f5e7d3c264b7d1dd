// What kelvarin-xyz writes for one molecule: element symbols that chemistry
// tools know, and a comment line that says which letters were renamed.
#pragma once

#include <string>

#include "molecules/molecule.h"

// The element symbol for one of the table's letters. The table marks a sodium
// ion X and a bound water's oxygen Y, so that the viewer colours them apart;
// they are written as Na and O. Other letters are symbols already.
std::string xyzSymbol(char letter);

// The molecule's name, and after it, in a molecule with renamed letters, what
// each renamed symbol stood for.
std::string xyzComment(const Molecule& molecule);
