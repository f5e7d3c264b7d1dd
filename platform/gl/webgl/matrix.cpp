// Matrices as Mesa builds and multiplies them, and those of gluPerspective and gluLookAt.
#include "platform/gl/webgl/matrix.h"

#include <cmath>

namespace platform::webgl {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Row and column as in written mathematics: at(m, 0, 2) is m.m[8].
float& at(Matrix& m, int row, int column)
{
    return m.m[column * 4 + row];
}

void normalise(float v[3])
{
    const float length = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    // A zero vector is left as it is, which avoids dividing by zero.
    if (length == 0.0f)
        return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix identityMatrix()
{
    Matrix m = {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// Each element is a row of a times a column of b. The product is built in its own matrix, so a and
// b may be the same one.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix p;
    for (int row = 0; row < 4; ++row) {
        const float a0 = a.m[row], a1 = a.m[4 + row], a2 = a.m[8 + row], a3 = a.m[12 + row];
        for (int column = 0; column < 4; ++column) {
            const float* bc = &b.m[column * 4];
            p.m[column * 4 + row] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
        }
    }
    return p;
}

Matrix fromDoubles(const double* m)
{
    Matrix out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = static_cast<float>(m[i]);
    return out;
}

Matrix rotation(float angleDegrees, float x, float y, float z)
{
    const float radians = static_cast<float>(angleDegrees * kPi / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    Matrix m = identityMatrix();
    // About a single axis just the sign of the component counts, not its length, and the entries
    // off the rotation stay exactly 0 or 1. With z positive and 90 degrees, s is 1, so (1, 0)
    // becomes (0, 1), a turn from x towards y.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        at(m, 0, 0) = c;
        at(m, 1, 1) = c;
        at(m, 0, 1) = z < 0.0f ? s : -s;
        at(m, 1, 0) = z < 0.0f ? -s : s;
        return m;
    }
    if (x == 0.0f && z == 0.0f && y != 0.0f) {
        at(m, 0, 0) = c;
        at(m, 2, 2) = c;
        at(m, 0, 2) = y < 0.0f ? -s : s;
        at(m, 2, 0) = y < 0.0f ? s : -s;
        return m;
    }
    if (y == 0.0f && z == 0.0f && x != 0.0f) {
        at(m, 1, 1) = c;
        at(m, 2, 2) = c;
        at(m, 1, 2) = x < 0.0f ? s : -s;
        at(m, 2, 1) = x < 0.0f ? -s : s;
        return m;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis too short to give a direction yields the identity, so the rotation has no effect.
    if (length <= 1.0e-4f)
        return m;
    x /= length;
    y /= length;
    z /= length;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s;
    const float oneMinusC = 1.0f - c;
    at(m, 0, 0) = (oneMinusC * xx) + c;
    at(m, 0, 1) = (oneMinusC * xy) - zs;
    at(m, 0, 2) = (oneMinusC * zx) + ys;
    at(m, 1, 0) = (oneMinusC * xy) + zs;
    at(m, 1, 1) = (oneMinusC * yy) + c;
    at(m, 1, 2) = (oneMinusC * yz) - xs;
    at(m, 2, 0) = (oneMinusC * zx) - ys;
    at(m, 2, 1) = (oneMinusC * yz) + xs;
    at(m, 2, 2) = (oneMinusC * zz) + c;
    return m;
}

// Just the last column changes: it becomes m × (x, y, z, 1), while the copied first three columns
// stay.
Matrix translated(const Matrix& m, float x, float y, float z)
{
    Matrix out = m;
    for (int row = 0; row < 4; ++row)
        out.m[12 + row] = m.m[row] * x + m.m[4 + row] * y + m.m[8 + row] * z + m.m[12 + row];
    return out;
}

void transform(const Matrix& m, const float v[4], float out[4])
{
    // Each result is written while v is still being read, so out must not be the same array as v.
    for (int row = 0; row < 4; ++row)
        out[row] =
            m.m[row] * v[0] + m.m[4 + row] * v[1] + m.m[8 + row] * v[2] + m.m[12 + row] * v[3];
}

void normalMatrix(const Matrix& m, float out[9])
{
    // The letters run along the rows: a, b, c is the top row, though m stores columns.
    const float a = m.m[0], b = m.m[4], c = m.m[8];
    const float d = m.m[1], e = m.m[5], f = m.m[9];
    const float g = m.m[2], h = m.m[6], i = m.m[10];
    const float determinant = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular matrix has no inverse, so normals pass through unchanged; k % 4 picks the
    // diagonal elements 0, 4 and 8.
    if (determinant == 0.0f) {
        for (int k = 0; k < 9; ++k)
            out[k] = k % 4 == 0 ? 1.0f : 0.0f;
        return;
    }
    // A uniform scale by 2 has determinant 8 and diagonal cofactors of 4, so normals come out
    // scaled by 0.5.
    const float r = 1.0f / determinant;
    // The inverse's transpose, column-major: element (row, column) of the
    // transpose is the cofactor of (row, column) over the determinant.
    out[0] = (e * i - f * h) * r;
    out[3] = -(d * i - f * g) * r;
    out[6] = (d * h - e * g) * r;
    out[1] = -(b * i - c * h) * r;
    out[4] = (a * i - c * g) * r;
    out[7] = -(a * h - b * g) * r;
    out[2] = (b * f - c * e) * r;
    out[5] = -(a * f - c * d) * r;
    out[8] = (a * e - b * d) * r;
}

// With fovy 90, aspect 1, zNear 1 and zFar 3, the cotangent is 1, m[10] is -2 and m[14] is -3. A
// point at z = -1 then gets depth -1 / 1 = -1, and one at z = -3 gets 3 / 3 = 1.
Matrix perspectiveMatrix(double fovy, double aspect, double zNear, double zFar, bool* valid)
{
    const double radians = fovy / 2 * kPi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    *valid = deltaZ != 0 && sine != 0 && aspect != 0;
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The identity is returned before any division by a zero; the caller tells this case by valid.
    if (!*valid)
        return fromDoubles(m);
    const double cotangent = std::cos(radians) / sine;
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    // This puts minus the eye-space z into w, which makes the later division shrink distant
    // things.
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    m[15] = 0;
    return fromDoubles(m);
}

Matrix lookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                      double centreZ, double upX, double upY, double upZ)
{
    // In single precision, as GLU computes it.
    float forward[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                        static_cast<float>(centreZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    float side[3];
    normalise(forward);
    // The order of the operands sets the handedness: forward (0, 0, -1) and up (0, 1, 0) give side
    // (1, 0, 0).
    cross(forward, up, side);
    normalise(side);
    // The given up need not be perpendicular to the view, so it is replaced by one that is; two
    // perpendicular unit vectors make it a unit vector too.
    cross(side, forward, up);

    Matrix m = identityMatrix();
    at(m, 0, 0) = side[0];
    at(m, 0, 1) = side[1];
    at(m, 0, 2) = side[2];
    at(m, 1, 0) = up[0];
    at(m, 1, 1) = up[1];
    at(m, 1, 2) = up[2];
    // The view direction maps to minus z, where GL's eye space looks.
    at(m, 2, 0) = -forward[0];
    at(m, 2, 1) = -forward[1];
    at(m, 2, 2) = -forward[2];
    return m;
}

}  // namespace platform::webgl
