// gluSphere's tessellation: the fans at the poles and the quad strips
// between them, with the vertices, normals and arithmetic of GLU's own
// (filled, smooth normals, outside, no texture coordinates), so a sphere
// covers the same pixels it covers on the desktop.
#pragma once

#include <vector>

#include "platform/gl/webgl/primitives.h"

namespace platform::webgl {

// The triangles of gluSphere(radius, slices, stacks); empty where GLU draws
// nothing (slices < 2, stacks < 1 or a negative radius).
std::vector<Vertex> sphereTriangles(double radius, int slices, int stacks);

}  // namespace platform::webgl
