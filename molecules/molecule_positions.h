// Atom positions of the built-in molecules, in the order of their letters.
#pragma once

#include "molecules/molecule.h"

extern const AtomPosition kPhosphatidylEthanolamineAtoms[104];
extern const AtomPosition kPhosphatidylCholineAtoms[111];
extern const AtomPosition kUreaAtoms[8];
extern const AtomPosition kWaterAtoms[3];
extern const AtomPosition kHyaluronicAcidAtoms[172];
extern const AtomPosition kSucroseAtoms[45];
extern const AtomPosition kOleicAcidAtoms[57];
extern const AtomPosition kCholesterolAtoms[73];
extern const AtomPosition kPalmiticAcidAtoms[53];
extern const AtomPosition kLinoleicAcidAtoms[52];
extern const AtomPosition kVitaminCAtoms[20];
extern const AtomPosition kAldosteroneAtoms[54];
extern const AtomPosition kTriglycerideAtoms[173];
extern const AtomPosition kVitaminEAtoms[81];
