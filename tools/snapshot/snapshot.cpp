// kelvarin-snapshot: draws, offscreen and with the viewer's own code, the
// frame the viewer shows in a client area of the given size, and saves it as PNG.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/frame_capture.h"
#include "tools/offscreen/offscreen_frame.h"
#include "tools/snapshot/snapshot_options.h"
#include "view/view_state.h"

namespace {

bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
    if (!written)
        std::fprintf(stderr, "kelvarin-snapshot: cannot write %s: %s\n", path.c_str(),
                     image.message);
    png_image_free(&image);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    SnapshotOptions options;
    std::string error;
    if (!parseSnapshotOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "kelvarin-snapshot: %s\n%s", error.c_str(), kSnapshotUsage);
        return 2;
    }
    if (options.showHelp) {
        std::fputs(kSnapshotUsage, stdout);
        return 0;
    }

    OffscreenFrame frame;
    switch (openOffscreenFrame(&frame, options.width, options.height)) {
    case OffscreenResult::Ready:
        break;
    case OffscreenResult::NoOffscreenGl:
        std::fputs("kelvarin-snapshot: no offscreen OpenGL (EGL surfaceless pbuffer) available\n",
                   stderr);
        closeOffscreenFrame(&frame);
        return 1;
    case OffscreenResult::NoContext:
        std::fputs("kelvarin-snapshot: cannot create an OpenGL context\n", stderr);
        closeOffscreenFrame(&frame);
        return 1;
    }

    selectMolecule(options.molecule);
    viewState.yaw = options.yaw;
    viewState.pitch = options.pitch;
    viewState.distance = options.distance;
    renderFrame(frame.dc);
    const std::vector<unsigned char> pixels = readFramePixels(options.width, options.height);
    closeOffscreenFrame(&frame);

    return writePng(options.outputPath, options.width, options.height, pixels) ? 0 : 1;
}
