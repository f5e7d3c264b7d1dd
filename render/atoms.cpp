// The atoms of a molecule drawn as GLU spheres in their element colours.
#include "render/element_colours.h"
#include "render/frame.h"
#include "view/view_state.h"

namespace {

GLUquadric* newQuadric()
{
    return gluNewQuadric();
}

}  // namespace

GLUquadric* (*createAtomQuadric)() = newQuadric;

void drawAtoms(Molecule molecule)
{
    GLUquadric* quadric = createAtomQuadric();
    // Out of memory: a frame without atoms rather than none at all.
    if (!quadric)
        return;
    gluQuadricDrawStyle(quadric, GLU_FILL);

    glPushMatrix();
    glRotatef(static_cast<GLfloat>(viewState.yaw), 0, 1, 0);
    glRotatef(static_cast<GLfloat>(viewState.pitch), 1, 0, 0);
    for (int i = 0; i < molecule.atomCount; ++i) {
        glPushMatrix();
        const ElementColour colour = elementColour(molecule.elements[i]);
        glColor3ub(colour.red, colour.green, colour.blue);
        const AtomPosition& atom = molecule.atoms[i];
        glTranslatef(static_cast<GLfloat>(atom.x), static_cast<GLfloat>(atom.y),
                     static_cast<GLfloat>(atom.z));
        gluSphere(quadric, 1.0, 25, 25);
        glPopMatrix();
    }
    glPopMatrix();
    gluDeleteQuadric(quadric);
}
