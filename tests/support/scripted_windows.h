// A fresh start for a test that drives the program or the window layer with
// the scripted window system.
#pragma once

#include "platform/backends/scripted/scripted_window_system.h"

namespace platform {

// Forgets every window, class, queued message and held key and installs a
// fresh scripted window system; returns it for the test to drive. Its windows
// have no drawable until the test gives them one (useOffscreenSurfaces).
ScriptedWindowSystem& useScriptedWindowSystem();

}  // namespace platform
