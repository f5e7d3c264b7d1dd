#include "tests/render/offscreen_scene.h"

#include "app/resize_rule.h"
#include "platform/linux/gl_surface.h"
#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/viewport.h"

bool openScene(OffscreenScene* scene, int clientWidth, int clientHeight)
{
    const RECT client = {0, 0, clientWidth, clientHeight};
    const ViewportRect fitted = fitViewportToClient(client);
    viewport.clientRect = client;
    viewport.x = fitted.x;
    viewport.y = fitted.y;
    viewport.width = fitted.width;
    viewport.height = fitted.height;

    scene->dc = platform::createOffscreenDeviceContext(clientWidth, clientHeight);
    if (!scene->dc)
        return false;
    scene->width = clientWidth;
    scene->height = clientHeight;
    graphicsContext.deviceContext = scene->dc;
    setUpGraphicsContext(scene->dc, &graphicsContext.renderingContext, viewport.width,
                         viewport.height);
    if (!graphicsContext.renderingContext)
        return false;
    initScene();
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    return true;
}

void closeScene(OffscreenScene* scene)
{
    if (graphicsContext.renderingContext)
        tearDownGraphicsContext(graphicsContext.renderingContext);
    graphicsContext.renderingContext = nullptr;
    graphicsContext.deviceContext = nullptr;
    platform::releaseDeviceContext(scene->dc);
    scene->dc = nullptr;
}

Rgb pixelAt(int x, int y)
{
    GLubyte p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return {p[0], p[1], p[2]};
}
