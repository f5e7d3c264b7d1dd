#include "view/view_state.h"

#include "molecules/molecule_table.h"

ViewState viewState = {0.0, 0.0, 50.0, -50, &MoleculeTable[0]};
