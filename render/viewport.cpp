#include "render/viewport.h"

Viewport viewport = {{0, 0, 533, 584}, 0, 23, 533, 538};
