// A resource icon's pixels as a QImage.
#include "platform/backends/qt/qt_icons.h"

#include "platform/resources/resource_records.h"

namespace platform::window {

// Reads the icon's pixels as unpadded rows of four-byte ARGB; a size of zero or less, or too few
// pixels, gives a null image.
QImage imageOfIcon(const HICON__* icon)
{
    if (!icon || icon->width <= 0 || icon->height <= 0 ||
        icon->argb.size() < size_t(icon->width) * size_t(icon->height))
        return QImage();
    const QImage image(reinterpret_cast<const uchar*>(icon->argb.data()), icon->width, icon->height,
                       icon->width * 4, QImage::Format_ARGB32);
    // The wrapper above only borrows the icon's memory; this deep copy can outlive it.
    return image.copy();
}

}  // namespace platform::window
