// The GL widget and surface of the composited drawable
// (qt_composited_drawable.cpp).
#pragma once

#include <memory>

#include "platform/gl/gl_surface.h"

class QOpenGLWidget;
class QWidget;

namespace platform::window {

class ClientDrawable;
struct QtNativeWindow;

// A GL widget in `parent` that Qt never paints and that takes no input.
QOpenGLWidget* createCompositedWidget(QWidget* parent);
// A surface whose rendering contexts are `widget`'s own context.
std::unique_ptr<GlSurface> createCompositedSurface(QtNativeWindow* native,
                                                   const ClientDrawable* drawable,
                                                   QOpenGLWidget* widget);

}  // namespace platform::window
