// Drawing of one frame: camera, room, label and atoms, then the buffer swap.
#pragma once

#include "molecules/molecule.h"
#include "render/opengl.h"

void renderFrame(HDC deviceContext);
void drawRoom(int x, int y, int z, int width, int height, int depth);
void drawMoleculeLabel();
void drawAtoms(Molecule molecule);

// Where drawAtoms gets its quadric; gluNewQuadric unless a test stands in
// for an allocation that fails.
extern GLUquadric* (*createAtomQuadric)();
