// Before Qt starts: the platform it is to start on, checked to be reachable.
#pragma once

#include <set>
#include <string>

#include "platform/backends/qt/display_choice.h"

namespace platform::window {

// The platform names Qt has plugins for, in lower case, read from the
// plugins' metadata without loading them.
std::set<std::string> installedQtPlatforms();

// Points Qt at the first platform that can be reached; when there is none,
// says why on stderr and ends the program with exit code 1, as Qt itself
// would abort. Once Qt has connected, releaseDisplayChecks() closes the
// check's own connection.
void choosePlatformOrExit();

}  // namespace platform::window
