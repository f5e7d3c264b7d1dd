// Orca, the screen reader, beside the program under test: on the test's
// session bus and display, speaking through a speech-dispatcher of its own
// whose dummy module says nothing aloud, with a home, settings and logs of
// their own. What Orca speaks is in its debug log, which it writes out when
// it ends; speech-dispatcher's log shows each phrase as it arrives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace orca {

struct Session {
    std::unique_ptr<child::Scratch> home;
    std::unique_ptr<child::Process> speech;  // speech-dispatcher
    std::unique_ptr<child::Process> reader;  // Orca
    std::vector<std::string> spoken;         // from Orca's log, once it has ended
    std::string problem;                     // why it did not start or end
};

// Starts speech-dispatcher and Orca and waits until Orca listens to the
// keyboard; false, with `problem` said, when either did not come up.
bool start(Session* session);

// What speech-dispatcher has been given so far, one phrase a line, in the
// order Orca spoke them, as plain text.
std::string heardSoFar(const Session& session);

// Ends Orca and reads what it spoke from its log into `spoken`. Orca acts
// on SIGTERM only when an event reaches its listeners, so `poke` (a key
// press, say) is repeated until it has ended. False, with `problem` said,
// when it did not end.
bool stop(Session* session, const std::function<void()>& poke);

// The phrases of an Orca debug log, in the order they were spoken.
std::vector<std::string> spokenIn(const std::string& log);

// Whether `phrases` hold each of `wanted` in this order (one phrase may hold
// several, and others may come between them).
bool inOrder(const std::vector<std::string>& phrases, const std::vector<std::string>& wanted);
std::string show(const std::vector<std::string>& phrases);

}  // namespace orca
