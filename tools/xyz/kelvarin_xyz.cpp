// Writes the built-in molecules to standard output as XYZ, one block per
// table entry, so that chemistry tools and other viewers can check them.
// Coordinates carry 17 significant digits and read back as the same doubles.
#include <cstdio>

#include "molecules/molecule_table.h"

int main()
{
    for (const Molecule& molecule : MoleculeTable) {
        std::printf("%d\n%s\n", molecule.atomCount, molecule.name);
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            const AtomPosition& atom = molecule.atoms[i];
            std::printf("%c %.17g %.17g %.17g\n", molecule.elements[i], atom.x, atom.y, atom.z);
        }
    }
    return 0;
}
