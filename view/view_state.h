// What a frame is drawn from.
#pragma once

#include <cstdint>

#include "molecules/molecule.h"

struct ViewState {
    double yaw;       // degrees, kept within 0..360 by the steps
    double pitch;     // degrees, kept within 0..360 by the steps
    double distance;  // signed; negative puts the eye on the far side
    int32_t roomOrigin;
    const Molecule* currentMolecule;
};

extern ViewState viewState;

// Makes MoleculeTable[index] the current molecule and changes nothing else;
// index must be 0 to 13.
void selectMolecule(int32_t index);
