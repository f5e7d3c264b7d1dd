// The page the WebGL layer's pixel test loads: the program's own frame,
// drawn offscreen as kelvarin-snapshot draws it, with the layer in place of
// the desktop's GL, and handed to the page's script.
#include <emscripten/emscripten.h>

#include <vector>

#include "platform/entry/program_resources.h"
#include "render/frame.h"
#include "render/frame_capture.h"
#include "tools/offscreen/offscreen_frame.h"
#include "view/view_state.h"

namespace {

std::vector<unsigned char> pixels;

}  // namespace

// Top-down RGB rows of the frame (width × height × 3 bytes, valid until the
// next call), or null when the page has no WebGL 2.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char*
drawFrame(int molecule, int width, int height, double yaw, double pitch, double distance)
{
    OffscreenFrame frame;
    if (openOffscreenFrame(&frame, width, height) != OffscreenResult::Ready) {
        closeOffscreenFrame(&frame);
        return nullptr;
    }
    selectMolecule(molecule);
    viewState.yaw = yaw;
    viewState.pitch = pitch;
    viewState.distance = distance;
    renderFrame(frame.dc);
    pixels = readFramePixels(width, height);
    closeOffscreenFrame(&frame);
    return pixels.data();
}

int main()
{
    platform::useProgramResources();
    return 0;
}
