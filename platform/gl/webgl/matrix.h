// 4×4 matrices in single precision, column-major as GL keeps them, built
// and multiplied as Mesa's GL does, so the layer transforms vertices with
// the very numbers the desktop builds use.
#pragma once

namespace platform::webgl {

struct Matrix {
    float m[16];  // m[column * 4 + row]
};

Matrix identityMatrix();
// a × b
Matrix multiply(const Matrix& a, const Matrix& b);
Matrix fromDoubles(const double* m);
// glRotatef's matrix (angle in degrees), with GL's exact forms about the axes.
Matrix rotation(float angleDegrees, float x, float y, float z);
// m × translate(x, y, z), as glTranslatef updates the top of a stack.
Matrix translated(const Matrix& m, float x, float y, float z);
// m × v for the column vector v.
void transform(const Matrix& m, const float v[4], float out[4]);
// The inverse transpose of m's upper 3×3, which carries normals to eye space;
// column-major 3×3.
void normalMatrix(const Matrix& m, float out[9]);

// The matrices gluPerspective and gluLookAt multiply onto the current one;
// gluLookAt then translates by minus the eye.
Matrix perspectiveMatrix(double fovy, double aspect, double zNear, double zFar, bool* valid);
Matrix lookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                      double centreZ, double upX, double upY, double upZ);

}  // namespace platform::webgl
