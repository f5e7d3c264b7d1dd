// The perspective projection's aspect ratio for a viewport.
#include "render/projection.h"

double perspectiveAspect(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1.0;
    return static_cast<double>(width) / static_cast<double>(height);
}
