// The view state and selectMolecule.
#include "view/view_state.h"

#include "molecules/molecule_table.h"

ViewState viewState = {0.0, 0.0, 50.0, -50, &MoleculeTable[0]};

void selectMolecule(int32_t index)
{
    viewState.currentMolecule = &MoleculeTable[index];
}
