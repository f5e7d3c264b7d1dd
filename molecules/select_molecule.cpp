#include "molecules/molecule_table.h"
#include "view/view_state.h"

void selectMolecule(int32_t index)
{
    viewState.currentMolecule = &MoleculeTable[index];
}
