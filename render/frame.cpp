// One frame drawn: camera, room, label and atoms, then the buffer swap.
#include "render/frame.h"

#include <cstring>

#include "render/camera.h"
#include "render/label_placement.h"
#include "render/scene_colours.h"
#include "render/screen_text.h"
#include "render/viewport.h"
#include "view/view_state.h"

namespace {

// The side of the centre the eye was last on, for frames drawn at distance 0.
int lastCameraSide = 1;

}  // namespace

void renderFrame(HDC deviceContext)
{
    // The first paint comes before there is a context to draw with.
    if (!deviceContext)
        return;

    lastCameraSide = cameraSide(viewState.distance, lastCameraSide);
    const CameraPose pose = cameraPose(viewState.distance, lastCameraSide);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(pose.eyeX, pose.eyeY, pose.eyeZ, pose.centreX, pose.centreY, pose.centreZ, 0.0, 1.0,
              0.0);

    const int o = viewState.roomOrigin;
    drawRoom(o, o / 2, o, 100, 50, 100);
    drawMoleculeLabel();
    drawAtoms(*viewState.currentMolecule);

    SwapBuffers(deviceContext);
}

void drawMoleculeLabel()
{
    const char* name = viewState.currentMolecule->name;
    const int length = static_cast<int>(std::strlen(name));
    const LabelPosition position =
        labelPosition(length, viewport.x, viewport.y, viewport.width, viewport.height);
    glColor3ub(kLabelColour.red, kLabelColour.green, kLabelColour.blue);
    printAt(position.x, position.y, name);
}
