// Interim positions until the geometry generator has run.
#include "molecules/molecule_positions.h"

const AtomPosition kPhosphatidylEthanolamineAtoms[104] = {{-6.213, -0.508, -2.066}, {-7.445, 3.585, -0.929}, {-4.781, -1.045, -1.532}, {-6.467, 0.76, -1.074}, {-7.286, -1.426, -1.656}, {-6.069, -0.181, -3.447}};
const AtomPosition kPhosphatidylCholineAtoms[111] = {};
const AtomPosition kUreaAtoms[8] = {{0.982, -0.545, -0.519}, {0.059, 0.148, 0.141}, {0.403, 1.018, 0.969}, {-1.232, -0.085, -0.081}, {1.962, -0.368, -0.35}, {0.704, -1.248, -1.188}, {-1.934, 0.441, 0.42}, {-1.51, -0.788, -0.75}};
const AtomPosition kWaterAtoms[3] = {{0, 0, 0}, {0.816522, 0.577415, 0}, {-0.816522, 0.577415, 0}};
const AtomPosition kHyaluronicAcidAtoms[172] = {};
const AtomPosition kSucroseAtoms[45] = {};
const AtomPosition kOleicAcidAtoms[57] = {};
const AtomPosition kCholesterolAtoms[73] = {};
const AtomPosition kPalmiticAcidAtoms[53] = {};
const AtomPosition kLinoleicAcidAtoms[52] = {};
const AtomPosition kVitaminCAtoms[20] = {};
const AtomPosition kAldosteroneAtoms[54] = {};
const AtomPosition kTriglycerideAtoms[173] = {};
const AtomPosition kVitaminEAtoms[81] = {};
