// wglCreateContext, wglMakeCurrent, wglDeleteContext and SwapBuffers over GL surfaces.
#include "platform/gl/gl_device_context.h"
#include "platform/model/picture_description.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"
#include "platform/win32.h"

namespace {

// The program draws on one thread, so one current pair is enough.
HDC currentDc = nullptr;
HGLRC currentContext = nullptr;
long presentedFrames = 0;

void releaseCurrent()
{
    if (currentContext && currentContext->surface)
        currentContext->surface->doneCurrent(currentContext->context);
    currentDc = nullptr;
    currentContext = nullptr;
}

}  // namespace

HGLRC wglCreateContext(HDC dc)
{
    // As with WGL, a context needs a pixel format set on the DC first.
    if (!dc || !dc->surface) {
        platform::reportFailure("wglCreateContext: no device context with a drawable");
        return nullptr;
    }
    if (dc->pixelFormat == 0) {
        platform::reportFailure("wglCreateContext: the device context has no pixel format set");
        return nullptr;
    }
    // The surface says why when it makes none.
    void* context = dc->surface->createContext(platform::pixelFormatDepthBits(dc->pixelFormat));
    if (!context)
        return nullptr;
    HGLRC rc = new HGLRC__;
    rc->surface = dc->surface.get();
    rc->context = context;
    platform::markTimeline("context created");
    return rc;
}

BOOL wglMakeCurrent(HDC dc, HGLRC rc)
{
    if (!rc) {
        releaseCurrent();
        return TRUE;
    }
    if (!dc || !dc->surface) {
        platform::reportFailure("wglMakeCurrent: no device context with a drawable");
        return FALSE;
    }
    if (!dc->surface->makeCurrent(rc->context)) {
        platform::reportFailure("wglMakeCurrent: the drawable could not make the context current");
        return FALSE;
    }
    currentDc = dc;
    currentContext = rc;
    platform::markTimeline("context current");
    return TRUE;
}

BOOL wglDeleteContext(HGLRC rc)
{
    if (!rc)
        return FALSE;
    if (rc == currentContext)
        releaseCurrent();
    if (rc->surface)
        rc->surface->deleteContext(rc->context);
    delete rc;
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    // Presents through the context current on this DC, the only one the program uses.
    if (!dc || !dc->surface || dc != currentDc) {
        platform::reportFailure("SwapBuffers: no rendering context is current on the DC");
        return FALSE;
    }
    // What the frame says goes with it, shown or not.
    const std::string drawnText = platform::takeDrawnText(dc);
    // A window's drawable refuses while the window is not on screen; that is
    // no fault, so it goes unreported.
    if (!dc->surface->swapBuffers(currentContext->context)) {
        platform::markTimeline("frame not presented");
        return FALSE;
    }
    ++presentedFrames;
    if (dc->window)
        platform::window::notePictureFrame(dc->window, drawnText);
    if (presentedFrames == 1) {
        platform::markTimeline("frame presented");
        platform::closeTimeline();
    }
    return TRUE;
}

void platform::restoreCurrentContext()
{
    if (currentDc && currentContext && currentDc->surface)
        currentDc->surface->makeCurrent(currentContext->context);
}

long platform::presentedFrameCount()
{
    return presentedFrames;
}

HDC platform::currentDeviceContext()
{
    return currentDc;
}

HGLRC platform::currentRenderingContext()
{
    return currentContext;
}
