// Start-up stamps for the benchmark. With KELVARIN_TIMELINE set (to anything
// but "" or "0") each step is printed on stderr as it happens, as
// "kelvarin-timeline <CLOCK_MONOTONIC ns> <step>", up to and including the
// first presented frame; after that nothing is printed, so the frames of a
// spinning molecule cost nothing.
#pragma once

namespace platform {

void markTimeline(const char* step);

// Ends the timeline early; the first presented frame ends it on its own.
void closeTimeline();

}  // namespace platform
