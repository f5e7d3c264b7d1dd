// Immediate-mode primitives split into triangles as Mesa splits them, and shared vertices indexed.
#include "platform/gl/webgl/primitives.h"

#include <cstddef>
#include <map>
#include <string>

namespace platform::webgl {
namespace {

void triangle(const std::vector<Vertex>& v, size_t a, size_t b, size_t c, std::vector<Vertex>* out)
{
    out->push_back(v[a]);
    out->push_back(v[b]);
    out->push_back(v[c]);
}

// A quad as two triangles sharing the diagonal from its second to its last
// vertex, the last vertex last in both, as Mesa's draw module emits it.
void quad(const std::vector<Vertex>& v, size_t a, size_t b, size_t c, size_t d,
          std::vector<Vertex>* out)
{
    triangle(v, a, b, d, out);
    triangle(v, b, c, d, out);
}

}  // namespace

bool appendTriangles(GLenum mode, const std::vector<Vertex>& v, std::vector<Vertex>* out)
{
    const size_t n = v.size();
    switch (mode) {
    case GL_TRIANGLES:
        // The test is i + 2 < n because n is unsigned: n - 2 would wrap round for an empty list.
        // Leftover vertices are dropped, so 7 of them make two triangles.
        for (size_t i = 0; i + 2 < n; i += 3)
            triangle(v, i, i + 1, i + 2, out);
        return true;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; ++i) {
            // Odd triangles swap their first two vertices so that the whole strip winds one way,
            // with the newest vertex still last: five vertices give 0 1 2, then 2 1 3, then 2 3 4.
            if (i % 2 == 0)
                triangle(v, i, i + 1, i + 2, out);
            else
                triangle(v, i + 1, i, i + 2, out);
        }
        return true;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (size_t i = 1; i + 1 < n; ++i)
            triangle(v, 0, i, i + 1, out);
        return true;
    case GL_QUADS:
        for (size_t i = 0; i + 3 < n; i += 4)
            quad(v, i, i + 1, i + 2, i + 3, out);
        return true;
    case GL_QUAD_STRIP:
        // Each further pair of vertices closes a quad, taken round its edge from i + 2 so that the
        // shared diagonal runs from i to i + 3: vertices 0 to 3 give 2 0 3 and 0 1 3.
        for (size_t i = 0; i + 3 < n; i += 2)
            quad(v, i + 2, i, i + 1, i + 3, out);
        return true;
    default:
        return false;
    }
}

bool indexTriangles(const std::vector<Vertex>& triangles, std::vector<Vertex>* vertices,
                    std::vector<uint16_t>* indices)
{
    vertices->clear();
    indices->clear();
    std::map<std::string, uint16_t> seen;
    for (const Vertex& v : triangles) {
        // The raw bytes serve as the key, which works because twelve floats leave no padding
        // between them. 0.0 and -0.0 therefore make different vertices.
        std::string key(reinterpret_cast<const char*>(&v), sizeof v);
        auto found = seen.find(key);
        if (found == seen.end()) {
            if (vertices->size() > 0xFFFF)
                return false;
            found = seen.emplace(std::move(key), uint16_t(vertices->size())).first;
            vertices->push_back(v);
        }
        indices->push_back(found->second);
    }
    return true;
}

void PrimitiveRecorder::begin(GLenum primitive)
{
    mode = primitive;
    inside = true;
    vertices.clear();
}

void PrimitiveRecorder::vertex(float x, float y, float z)
{
    // Takes the normal, colour and texture coordinates as they stand now, so later changes to
    // current leave the recorded vertices alone.
    Vertex v = current;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    vertices.push_back(v);
}

bool PrimitiveRecorder::end(std::vector<Vertex>* triangles)
{
    inside = false;
    const bool known = appendTriangles(mode, vertices, triangles);
    vertices.clear();
    return known;
}

}  // namespace platform::webgl
