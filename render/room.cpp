// The room's six faces, each in its wall's colour, seen from inside.
#include "render/frame.h"
#include "render/scene_colours.h"

void drawRoom(int x, int y, int z, int width, int height, int depth)
{
    const GLfloat x0 = static_cast<GLfloat>(x), x1 = static_cast<GLfloat>(x + width);
    const GLfloat y0 = static_cast<GLfloat>(y), y1 = static_cast<GLfloat>(y + height);
    const GLfloat z0 = static_cast<GLfloat>(z), z1 = static_cast<GLfloat>(z + depth);

    // Faces are wound counter-clockwise seen from inside, so a wall the eye
    // is outside of is culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);

    glColor3ub(kXWallColour.red, kXWallColour.green, kXWallColour.blue);
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glTexCoord2f(1, 1);
    glVertex3f(x0, y1, z0);
    glTexCoord2f(0, 1);
    glVertex3f(x0, y1, z1);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, z1);
    glTexCoord2f(1, 0);
    glVertex3f(x0, y0, z0);
    glEnd();

    glBegin(GL_QUADS);
    glNormal3f(-1, 0, 0);
    glTexCoord2f(0, 0);
    glVertex3f(x1, y0, z0);
    glTexCoord2f(1, 0);
    glVertex3f(x1, y0, z1);
    glTexCoord2f(1, 1);
    glVertex3f(x1, y1, z1);
    glTexCoord2f(0, 1);
    glVertex3f(x1, y1, z0);
    glEnd();

    glColor3ub(kFloorAndCeilingColour.red, kFloorAndCeilingColour.green,
               kFloorAndCeilingColour.blue);
    glBegin(GL_QUADS);
    glNormal3f(0, -1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(x1, y1, z0);
    glTexCoord2f(0, 0);
    glVertex3f(x1, y1, z1);
    glTexCoord2f(1, 0);
    glVertex3f(x0, y1, z1);
    glTexCoord2f(1, 1);
    glVertex3f(x0, y1, z0);
    glEnd();

    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(x0, y0, z0);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, z1);
    glTexCoord2f(1, 0);
    glVertex3f(x1, y0, z1);
    glTexCoord2f(1, 1);
    glVertex3f(x1, y0, z0);
    glEnd();

    glColor3ub(kZWallColour.red, kZWallColour.green, kZWallColour.blue);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glTexCoord2f(1, 0);
    glVertex3f(x0, y0, z1);
    glTexCoord2f(1, 1);
    glVertex3f(x0, y1, z1);
    glTexCoord2f(0, 1);
    glVertex3f(x1, y1, z1);
    glTexCoord2f(0, 0);
    glVertex3f(x1, y0, z1);
    glEnd();

    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(1, 0);
    glVertex3f(x1, y0, z0);
    glTexCoord2f(1, 1);
    glVertex3f(x1, y1, z0);
    glTexCoord2f(0, 1);
    glVertex3f(x0, y1, z0);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, z0);
    glEnd();

    glEnable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
}
