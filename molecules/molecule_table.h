// The fourteen built-in molecules, in their fixed order.
#pragma once

#include "molecules/molecule.h"

constexpr int kMoleculeCount = 14;

extern const Molecule MoleculeTable[kMoleculeCount];
