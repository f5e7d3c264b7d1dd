#include <png.h>

#include "tests/support/image.h"

namespace image {

bool fromPng(const std::string& path, Image* image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr))
        return false;
    *image = fromRgbBytes(int(png.width), int(png.height), rgb);
    return true;
}

}  // namespace image
