// An offscreen device context set up as the viewer sets up its window.
#include "tools/offscreen/offscreen_frame.h"

#include "app/resize_rule.h"
#include "platform/gl/gl_surface.h"
#include "render/graphics_context.h"
#include "render/viewport.h"

OffscreenResult openOffscreenFrame(OffscreenFrame* frame, int clientWidth, int clientHeight)
{
    fitViewport(RECT{0, 0, clientWidth, clientHeight});
    frame->dc = platform::createOffscreenDeviceContext(clientWidth, clientHeight);
    if (!frame->dc)
        return OffscreenResult::NoOffscreenGl;
    graphicsContext.deviceContext = frame->dc;
    switch (setUpGraphicsContext(frame->dc, &graphicsContext.renderingContext, viewport.width,
                                 viewport.height)) {
    case ContextSetUp::live:
        break;
    case ContextSetUp::notCreated:
        return OffscreenResult::NoContext;
    case ContextSetUp::notCurrent:
        return OffscreenResult::NoCurrentContext;
    }
    initScene();
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    return OffscreenResult::Ready;
}

void closeOffscreenFrame(OffscreenFrame* frame)
{
    if (graphicsContext.renderingContext)
        tearDownGraphicsContext(graphicsContext.renderingContext);
    graphicsContext.renderingContext = nullptr;
    graphicsContext.deviceContext = nullptr;
    platform::releaseDeviceContext(frame->dc);
    frame->dc = nullptr;
}
