// Immediate-mode primitives as GL rasterises them: the triangles that
// glBegin/glEnd of each mode make, split as Mesa splits quads, so that the
// colours interpolated across a quad match the desktop builds'.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace platform::webgl {

struct Vertex {
    float position[3];
    float normal[3];
    float colour[4];
    float texCoord[2];
};

// Appends the triangles of one primitive of `mode` (GL_TRIANGLES,
// GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON);
// false for a mode this layer does not draw. Incomplete primitives add nothing.
bool appendTriangles(GLenum mode, const std::vector<Vertex>& vertices,
                     std::vector<Vertex>* triangles);

// The same triangles as indices into their distinct vertices (equal to the
// bit), first use first: a GPU then shades each vertex once. False when
// there are more distinct vertices than 16-bit indices reach.
bool indexTriangles(const std::vector<Vertex>& triangles, std::vector<Vertex>* vertices,
                    std::vector<uint16_t>* indices);

// What glBegin/glEnd calls record: the current attributes go with each vertex.
struct PrimitiveRecorder {
    Vertex current = {{0, 0, 0}, {0, 0, 1}, {1, 1, 1, 1}, {0, 0}};
    GLenum mode = 0;
    bool inside = false;
    std::vector<Vertex> vertices;

    void begin(GLenum primitive);
    void vertex(float x, float y, float z);
    // The primitive's triangles, added to `triangles`; false for an unknown mode.
    bool end(std::vector<Vertex>* triangles);
};

}  // namespace platform::webgl
