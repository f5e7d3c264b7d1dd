// The current context of the WebGL layer, its stacks, and the lit colour the raster position takes.
#include "platform/gl/webgl/fixed_function_context.h"

#include "platform/gl/webgl/pipeline.h"

namespace platform::webgl {
namespace {

// Shared by all the GL entry points. It does not own the context: CanvasSurface sets it and clears
// it before deletion.
FixedFunctionContext* current = nullptr;

}  // namespace

// Each stack starts with one identity matrix and glPopMatrix never takes the last, so back() is
// valid on all three.
FixedFunctionContext::FixedFunctionContext()
    : modelview{identityMatrix()}, projection{identityMatrix()}, texture{identityMatrix()}
{}

// Defined here, where pipeline.h is included, because unique_ptr needs the complete Pipeline to
// delete it.
FixedFunctionContext::~FixedFunctionContext() = default;

Matrix& FixedFunctionContext::top()
{
    return stack().back();
}

std::vector<Matrix>& FixedFunctionContext::stack()
{
    switch (matrixMode) {
    case GL_PROJECTION:
        return projection;
    case GL_TEXTURE:
        return texture;
    default:
        return modelview;
    }
}

FixedFunctionContext* currentContext()
{
    return current;
}

void setCurrentContext(FixedFunctionContext* context)
{
    current = context;
}

void litColour(const FixedFunctionContext& c, const float colour[4], const float normal[3],
               float out[4])
{
    if (!c.lighting) {
        for (int i = 0; i < 4; ++i)
            out[i] = colour[i];
        return;
    }
    static const float kMaterialAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    static const float kMaterialDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float* ambient = c.colourMaterial ? colour : kMaterialAmbient;
    const float* diffuse = c.colourMaterial ? colour : kMaterialDiffuse;
    float normals[9];
    normalMatrix(c.modelview.back(), normals);
    // Only the z of the normal in eye space is needed, as the light shines along that axis:
    // elements 2, 5 and 8 are the third row of the column-major matrix.
    const float eyeZ = normals[2] * normal[0] + normals[5] * normal[1] + normals[8] * normal[2];
    // A normal turned away from the viewer, or light 0 off, leaves the ambient part alone.
    const float facing = c.light0 && eyeZ > 0 ? eyeZ : 0.0f;
    for (int i = 0; i < 3; ++i) {
        // With the default material and a normal straight at the viewer this is 0.2 * 0.2 + 1 *
        // 0.8 = 0.84; a white colour material gives 1.2, which is cut to 1.
        const float lit = ambient[i] * 0.2f + facing * diffuse[i];
        out[i] = lit < 0 ? 0 : lit > 1 ? 1 : lit;
    }
    // Alpha comes from the diffuse colour and is not lit, as in GL.
    out[3] = diffuse[3];
}

}  // namespace platform::webgl
