// The two drawables a client area's device context presents in: the
// composited GL widget, made with the window, and X11's native GL window,
// made with the first rendering context.
#pragma once

#include <QSize>
#include <memory>

#include "platform/linux/gl_surface.h"

namespace platform::window {

struct QtNativeWindow;

// What both drawables share: the window's native record stays while a device
// context still draws for it, and the drawable's size is the model's client
// area.
class QtClientSurface : public GlSurface {
public:
    explicit QtClientSurface(QtNativeWindow* native);
    ~QtClientSurface() override;

    int pixelWidth() const override { return clientSize().width(); }
    int pixelHeight() const override { return clientSize().height(); }

protected:
    QSize clientSize() const;

    QtNativeWindow* native_;
};

// Chooses the window's drawable by the platform Qt runs on: on X11 the native
// GL window, made later; elsewhere the composited GL widget, made here, before
// the window is first laid out.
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
