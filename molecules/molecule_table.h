// The fourteen built-in molecules, in their fixed order, and which is current.
#pragma once

#include <cstdint>

#include "molecules/molecule.h"

constexpr int kMoleculeCount = 14;

extern const Molecule MoleculeTable[kMoleculeCount];

// Makes MoleculeTable[index] the current molecule; index must be 0 to 13.
void selectMolecule(int32_t index);
