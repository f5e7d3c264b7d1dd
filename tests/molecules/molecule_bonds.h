// Each built-in entry's bonds as its geometry was built, in table indices:
// the chemistry that the soundness tests hold the coordinates to. The data
// in molecule_bonds.cpp is generated with the table.
#pragma once

#include <cstddef>

struct EntryBond {
    int a;
    int b;
    char order;  // '-' single, '=' double, ':' shared by resonance (aromatic, carboxylate, amide)
};

struct EntryBonds {
    const EntryBond* bonds;
    std::size_t count;
};

// Indexed like MoleculeTable.
extern const EntryBonds kEntryBonds[];
