// The scene viewport. WinMain writes its start-up values before the window
// is made; until then it is empty.
#include "render/viewport.h"

Viewport viewport;
