// A resource icon's pixels as a Qt image.
#pragma once

#include <QImage>

#include "platform/api/win32_types.h"

namespace platform::window {

// A null image for an icon with no pixels.
QImage imageOfIcon(const HICON__* icon);

}  // namespace platform::window
