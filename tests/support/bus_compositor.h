// What the nested compositors of the Wayland tests (mutter, kwin) share: each
// runs under dbus-run-session, with a bus session that lasts as long as it.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace bus_compositor {

// Waits until the compositor's Wayland socket exists or the compositor ends;
// false, with `problem` said, when it ended or never made the socket.
bool cameUp(child::Process& process, const std::string& socketPath, const std::string& name,
            std::string* problem);

// Ends the compositor below dbus-run-session, which then ends the bus session.
void end(std::unique_ptr<child::Process>* process);

}  // namespace bus_compositor
