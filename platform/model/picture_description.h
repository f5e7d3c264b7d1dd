// What a screen reader is told about a window's picture, from what the layer
// sees the program do: the text its last frame drew with a font's glyph lists
// (glyph_text.h), and whether its frames come on their own. A program whose
// loop only peeks at an empty queue and presents frame after frame shows a
// moving picture; one that waits for messages draws only when it repaints,
// and its picture is still.
#pragma once

#include <string>

#include "platform/api/win32_types.h"

namespace platform::window {

struct PictureDescription {
    std::string text;
    bool moving = false;
    bool operator==(const PictureDescription& o) const
    {
        return text == o.text && moving == o.moving;
    }
    bool operator!=(const PictureDescription& o) const { return !(*this == o); }
};

// The loop's part, thread-wide: frames presented each after a fetch that only
// looked and found nothing, since the last fetch that may wait.
struct FrameSource {
    int framesOnTheirOwn = 0;
    bool lastFetchFoundNothing = false;
};

// Two such frames in a row make a moving picture, so that the one polling
// pass a loop makes before it first waits does not count as movement.
constexpr int kFramesOfMovement = 2;

// A fetch: `mayWait` for GetMessageA and the modal loops, `found` whether it
// returned a message.
void noteFetch(FrameSource& source, bool mayWait, bool found);
// A frame presented; whether the picture now moves.
bool noteFrame(FrameSource& source);
inline bool moving(const FrameSource& source)
{
    return source.framesOnTheirOwn >= kFramesOfMovement;
}

// Called by the fetches and by SwapBuffers for a window's device context;
// the window system hears of each change (WindowSystem::describePicture).
void notePictureFetch(bool mayWait, bool found);
void notePictureFrame(HWND window, const std::string& drawnText);
// The description the window system last heard for `window`.
PictureDescription pictureDescription(HWND window);
void resetPictureDescriptions();

}  // namespace platform::window
