// One path for the platform layer's failures. Where a call fails and, as in
// Win32, gives back only null or FALSE, the reason is recorded here: the last
// one is kept for tests and tools, and with KELVARIN_DEBUG set (to anything
// but "" or "0") each is also printed on stderr as it happens.
#pragma once

#include <string>

namespace platform {

// Records a reason, printf style.
void reportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The last reason recorded; empty when there has been none since clearFailure.
std::string lastFailure();
void clearFailure();
// The name printed reasons begin with: the program's own, "kelvarin" unless set.
void setDiagnosticsProgram(const char* name);

}  // namespace platform
