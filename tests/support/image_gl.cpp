#include "render/frame_capture.h"
#include "tests/support/image.h"

namespace image {

Image fromFrame(int width, int height)
{
    const std::vector<unsigned char> rgb = readFramePixels(width, height);
    return rgb.empty() ? Image{} : fromRgbBytes(width, height, rgb);
}

}  // namespace image
