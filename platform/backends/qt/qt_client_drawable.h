// What a client area's frames are shown in: one drawable per window, chosen
// once when the window is made. On X11 a native GLX child window over the
// client widget; elsewhere (Wayland), where a child window would not be
// composited with the rest, a GL widget that Qt composites.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <memory>

#include "platform/gl/gl_surface.h"

namespace platform::window {

struct QtNativeWindow;

class ClientDrawable {
public:
    virtual ~ClientDrawable() = default;

    // Follows the client area: `pixels` is its rectangle in device pixels
    // inside the window.
    virtual void fitTo(const QRect& pixels) = 0;
    // Whether it can be shown at all (a GL widget with no context cannot:
    // Qt could not draw the window).
    virtual bool usable() const = 0;
    // Whether a swap now would show.
    virtual bool exposed() const = 0;
    // Whether the window's own exposures are the client area's: those of its
    // QWindow, which are reported as the client area's exposures then.
    virtual bool showsInWindow() const = 0;
    // A device context's surface: its rendering contexts draw here.
    virtual std::unique_ptr<GlSurface> createSurface() = 0;

    // The window's size inside its frame in device pixels, as the display
    // has it, and setting it so, where logical pixels would round it.
    virtual QSize windowPixelSize() const = 0;
    virtual void setWindowPixelSize(QSize pixels) = 0;
    // The frame around the window in device pixels: the window manager's on
    // X11, Qt's own decoration elsewhere; empty while none is known.
    virtual QMargins framePixels() const = 0;
    // Whether framePixels() is the frame the window will have: on X11 once
    // the window manager has said it, or where no window manager will.
    virtual bool frameKnown() const { return true; }
    // The least size inside the frame in device pixels, and sizes in steps of
    // one device pixel, for the window manager; Qt's own hints step by a
    // logical pixel, which it rounds up to two device pixels at scale 1.5.
    virtual void setSizeHintPixels(QSize minimum) = 0;

    // Win32 has a window on screen when ShowWindow returns; here the display
    // exposes it a round trip later, and a frame drawn before that is lost
    // and drawn again on exposure. Waiting for the exposure, within a limit,
    // has the program's first frame presented instead.
    void waitUntilExposed();

protected:
    explicit ClientDrawable(QtNativeWindow* native) : native_(native) {}
    // Reports the window's exposures while showsInWindow(), from when the
    // window's native window is made.
    void watchWindowExposures();

    QtNativeWindow* native_;
};

// Made before the window is first laid out: a GL widget must be in the
// window before Qt makes the window's surface.
std::unique_ptr<ClientDrawable> createClientDrawable(QtNativeWindow* native);
std::unique_ptr<ClientDrawable> createX11GlxDrawable(QtNativeWindow* native);
std::unique_ptr<ClientDrawable> createCompositedDrawable(QtNativeWindow* native);

// What both drawables' surfaces share: the window's native record stays while
// a device context still draws for it, and the surface's size is the model's
// client area.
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

}  // namespace platform::window
