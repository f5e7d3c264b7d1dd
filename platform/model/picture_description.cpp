// What each window's picture is said to show, from the frames and fetches the layer sees.
#include "platform/model/picture_description.h"

#include <map>

#include "platform/model/window_records.h"
#include "platform/model/window_system.h"

namespace platform::window {
namespace {

struct Pictures {
    FrameSource source;
    std::map<HWND, PictureDescription> described;
};

Pictures& pictures()
{
    static Pictures p;
    return p;
}

void describe(HWND window, const PictureDescription& description)
{
    PictureDescription& last = pictures().described[window];
    if (last == description)
        return;
    last = description;
    windowSystem().describePicture(window, description);
}

}  // namespace

void noteFetch(FrameSource& source, bool mayWait, bool found)
{
    if (mayWait) {
        source.framesOnTheirOwn = 0;
        source.lastFetchFoundNothing = false;
        return;
    }
    source.lastFetchFoundNothing = !found;
}

bool noteFrame(FrameSource& source)
{
    if (source.lastFetchFoundNothing && source.framesOnTheirOwn < kFramesOfMovement)
        ++source.framesOnTheirOwn;
    source.lastFetchFoundNothing = false;
    return moving(source);
}

void notePictureFetch(bool mayWait, bool found)
{
    Pictures& p = pictures();
    noteFetch(p.source, mayWait, found);
    if (!mayWait)
        return;
    for (auto it = p.described.begin(); it != p.described.end();) {
        if (!liveWindow(it->first)) {
            it = p.described.erase(it);
            continue;
        }
        if (it->second.moving) {
            it->second.moving = false;
            windowSystem().describePicture(it->first, it->second);
        }
        ++it;
    }
}

void notePictureFrame(HWND window, const std::string& drawnText)
{
    const bool moving = noteFrame(pictures().source);
    if (liveWindow(window))
        describe(window, PictureDescription{drawnText, moving});
}

PictureDescription pictureDescription(HWND window)
{
    const auto& described = pictures().described;
    const auto found = described.find(window);
    return found == described.end() ? PictureDescription() : found->second;
}

void resetPictureDescriptions()
{
    pictures() = Pictures();
}

}  // namespace platform::window
