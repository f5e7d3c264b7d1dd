// The 96-dpi numbers scaled to the screen's dots per inch.
#include "render/display_scale.h"

#include <cstdint>

int displayDpi = kBaseDpi;

int readDisplayDpi()
{
    HDC screen = GetDC(NULL);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(NULL, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

int scaledToDpi(int pixels, int dpi)
{
    const int64_t product = int64_t(pixels) * dpi;
    const int64_t half = kBaseDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                         : -((-product + half) / kBaseDpi));
}

int scaledToDisplay(int pixels)
{
    return scaledToDpi(pixels, displayDpi);
}
