// Until the page's own GL 1.1 layer is linked: what WebGL lacks of the GL the
// program calls, doing nothing, so that the page runs with an empty picture.
#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/win32.h"

BOOL wglUseFontBitmapsA(HDC, DWORD, DWORD, DWORD)
{
    return TRUE;
}
void webGlStandInMadeCurrent() {}

extern "C" {
void glBegin(GLenum) {}
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) {}
void glClearDepth(GLclampd) {}
void glNewList(GLuint, GLenum) {}
void glEndList() {}
void glLoadIdentity() {}
void glMatrixMode(GLenum) {}
void glPushClientAttrib(GLbitfield) {}
void glPopClientAttrib() {}
void glColor3ub(GLubyte, GLubyte, GLubyte) {}
void glDeleteLists(GLuint, GLsizei) {}
void glEnd() {}
GLuint glGenLists(GLsizei)
{
    return 1;
}
void glListBase(GLuint) {}
void glNormal3f(GLfloat, GLfloat, GLfloat) {}
void glPopAttrib() {}
void glPopMatrix() {}
void glPushAttrib(GLbitfield) {}
void glPushMatrix() {}
void glRasterPos4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glTexCoord2f(GLfloat, GLfloat) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}
GLint gluBuild2DMipmaps(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)
{
    return 0;
}
GLUquadric* gluNewQuadric()
{
    static int quadric;
    return reinterpret_cast<GLUquadric*>(&quadric);
}
void gluDeleteQuadric(GLUquadric*) {}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble)
{}
void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void gluQuadricDrawStyle(GLUquadric*, GLenum) {}
void gluSphere(GLUquadric*, GLdouble, GLint, GLint) {}
}

// No GL library stands behind the glyph text's glCallLists yet.
extern "C" void* dlsym(void*, const char*)
{
    return nullptr;
}
