// gluSphere's fans and quad strips, vertex by vertex as GLU emits them.
#include "platform/gl/webgl/sphere_mesh.h"

#include <cmath>

namespace platform::webgl {
namespace {

constexpr double kPi = 3.14159265358979323846;
// GLU's tables have this many entries; finer spheres are drawn at this limit.
constexpr int kCacheSize = 240;

}  // namespace

std::vector<Vertex> sphereTriangles(double radius, int slices, int stacks)
{
    std::vector<Vertex> triangles;
    if (slices >= kCacheSize)
        slices = kCacheSize - 1;
    if (stacks >= kCacheSize)
        stacks = kCacheSize - 1;
    if (slices < 2 || stacks < 1 || radius < 0.0)
        return triangles;

    // Around the axis (a) and from pole to pole (b): vertex positions (1)
    // and the normals at them (2), in single precision as GLU keeps them.
    float sin1a[kCacheSize], cos1a[kCacheSize], sin2a[kCacheSize], cos2a[kCacheSize];
    float sin1b[kCacheSize], cos1b[kCacheSize], sin2b[kCacheSize], cos2b[kCacheSize];
    for (int i = 0; i < slices; ++i) {
        const float angle = static_cast<float>(2 * kPi * i / slices);
        sin1a[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        cos1a[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
        sin2a[i] = sin1a[i];
        cos2a[i] = cos1a[i];
    }
    for (int j = 0; j <= stacks; ++j) {
        const float angle = static_cast<float>(kPi * j / stacks);
        sin2b[j] = static_cast<float>(std::sin(static_cast<double>(angle)));
        cos2b[j] = static_cast<float>(std::cos(static_cast<double>(angle)));
        sin1b[j] = static_cast<float>(radius * std::sin(static_cast<double>(angle)));
        cos1b[j] = static_cast<float>(radius * std::cos(static_cast<double>(angle)));
    }
    // The poles come to a point.
    sin1b[0] = 0;
    sin1b[stacks] = 0;
    sin1a[slices] = sin1a[0];
    cos1a[slices] = cos1a[0];
    sin2a[slices] = sin2a[0];
    cos2a[slices] = cos2a[0];

    PrimitiveRecorder r;
    auto normal = [&r](float x, float y, float z) {
        r.current.normal[0] = x;
        r.current.normal[1] = y;
        r.current.normal[2] = z;
    };

    // The pole at +z: a fan, its rim walked backwards so it faces out.
    float rim = sin1b[1];
    float z = cos1b[1];
    float rimNormal = sin2b[1];
    float zNormal = cos2b[1];
    normal(sin2a[0] * sin2b[0], cos2a[0] * sin2b[0], cos2b[0]);
    r.begin(GL_TRIANGLE_FAN);
    r.vertex(0.0f, 0.0f, static_cast<float>(radius));
    for (int i = slices; i >= 0; --i) {
        normal(sin2a[i] * rimNormal, cos2a[i] * rimNormal, zNormal);
        r.vertex(rim * sin1a[i], rim * cos1a[i], z);
    }
    r.end(&triangles);

    // The pole at −z.
    rim = sin1b[stacks - 1];
    z = cos1b[stacks - 1];
    rimNormal = sin2b[stacks - 1];
    zNormal = cos2b[stacks - 1];
    normal(sin2a[stacks] * sin2b[stacks], cos2a[stacks] * sin2b[stacks], cos2b[stacks]);
    r.begin(GL_TRIANGLE_FAN);
    r.vertex(0.0f, 0.0f, static_cast<float>(-radius));
    for (int i = 0; i <= slices; ++i) {
        normal(sin2a[i] * rimNormal, cos2a[i] * rimNormal, zNormal);
        r.vertex(rim * sin1a[i], rim * cos1a[i], z);
    }
    r.end(&triangles);

    for (int j = 1; j < stacks - 1; ++j) {
        const float zLow = cos1b[j];
        const float zHigh = cos1b[j + 1];
        const float rimLow = sin1b[j];
        const float rimHigh = sin1b[j + 1];
        const float rimNormalHigh = sin2b[j + 1];
        const float zNormalHigh = cos2b[j + 1];
        const float rimNormalLow = sin2b[j];
        const float zNormalLow = cos2b[j];
        r.begin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            normal(sin2a[i] * rimNormalHigh, cos2a[i] * rimNormalHigh, zNormalHigh);
            r.vertex(rimHigh * sin1a[i], rimHigh * cos1a[i], zHigh);
            normal(sin2a[i] * rimNormalLow, cos2a[i] * rimNormalLow, zNormalLow);
            r.vertex(rimLow * sin1a[i], rimLow * cos1a[i], zLow);
        }
        r.end(&triangles);
    }
    return triangles;
}

}  // namespace platform::webgl
