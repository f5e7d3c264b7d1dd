// The one header the program includes for system services. On Windows it is
// the real API; elsewhere it is our own layer with the same names, types,
// values and signatures, covering exactly what the program calls.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// mmsystem.h needs the types windows.h declares.
#include <mmsystem.h>
#else
#include "platform/api/win32_types.h"
// The functions' signatures use the types.
#include "platform/api/win32_functions.h"
#endif
