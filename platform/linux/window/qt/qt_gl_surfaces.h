// The drawables a client area's device context presents in, one per kind of
// ClientDrawable: the composited GL widget is made with the window, the
// native GL window with the first rendering context.
#pragma once

#include <memory>

#include "platform/linux/gl_surface.h"

namespace platform::window {

struct QtNativeWindow;

// Chooses the window's drawable (by the platform Qt runs on) and makes
// what it needs before the window is first laid out.
void createClientDrawable(QtNativeWindow* native);
// Keeps the drawable over the client area when that moves or changes size.
void fitClientDrawable(QtNativeWindow* native);
// Whether the drawable can be shown at all (false once a GL widget was found
// to have no context, as Qt cannot then draw the window).
bool clientDrawableUsable(const QtNativeWindow* native);
// Whether a swap now would show.
bool clientDrawableExposed(const QtNativeWindow* native);

std::unique_ptr<GlSurface> createCompositedSurface(QtNativeWindow* native);
std::unique_ptr<GlSurface> createNativeWindowSurface(QtNativeWindow* native);
void createCompositedWidget(QtNativeWindow* native);
void fitNativeGlWindow(QtNativeWindow* native);
bool nativeGlWindowExposed(const QtNativeWindow* native);
void destroyNativeGlWindow(QtNativeWindow* native);

}  // namespace platform::window
